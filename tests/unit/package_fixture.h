// Builds setup files with the package writer for the reader's tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/setup_state.h"
#include "package/data_reader.h"
#include "package/package_loader.h"
#include "fake_host.h"
#include "package_samples.h"
#include "package_writer/package_writer.h"

namespace tarnix::testing {

namespace pw = package_writer;

// A temporary folder, removed with everything in it at the end of the test.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/tarnix-test-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Loads state from setup file path with host.
class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { state.host = &host; }
  void TearDown() override { FreePackage(state); }
  bool Load(const pw::SetupFiles& files, const char* name = "setup.exe") {
    std::string path = dir.File(name);
    EXPECT_TRUE(pw::WriteSetupFiles(path, files));
    CopyText(state.setup_path, sizeof state.setup_path, path.c_str());
    return Load();
  }
  bool Load() { return LoadPackage(state); }
  TempFolder dir;
  FakeHost host;
  SetupState state;
};

}  // namespace tarnix::testing
