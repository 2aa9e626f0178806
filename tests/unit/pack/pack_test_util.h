// Small helpers of the builder's tests: a program image with a version
// resource, files and folders of a scratch tree, and running tarnix-pack.
#pragma once

#include <cstdint>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pack_test {

using Bytes = std::vector<uint8_t>;

inline void Put16At(Bytes& b, size_t at, uint16_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = v & 0xFF;
  b[at + 1] = v >> 8;
}
inline void Put32At(Bytes& b, size_t at, uint32_t v) {
  Put16At(b, at, v & 0xFFFF);
  Put16At(b, at + 2, v >> 16);
}
inline void PutWide(Bytes& b, size_t at, const char* s) {
  for (size_t i = 0;; ++i) {
    Put16At(b, at + 2 * i, static_cast<uint8_t>(s[i]));
    if (!s[i]) break;
  }
}

// Layout of the image VersionedImage makes: one section .rsrc at file
// offset 0x200 (address 0x1000) holding the resource tree and the version data.
constexpr size_t kPeHeader = 0x40;
constexpr size_t kOptionalHeader = kPeHeader + 24;
constexpr size_t kResourceDirectoryField = kOptionalHeader + 96 + 16;
constexpr size_t kSectionTable = kOptionalHeader + 224;
constexpr size_t kSectionRawOffsetField = kSectionTable + 20;
constexpr size_t kResources = 0x200;
constexpr size_t kVersionData = kResources + 0x58;
constexpr size_t kFixedInfoOffset = kVersionData + 40;

inline Bytes VersionedImage(uint32_t ms, uint32_t ls, std::optional<uint16_t> language) {
  Bytes b(kResources, 0);
  b[0] = 'M';
  b[1] = 'Z';
  Put32At(b, 0x3C, kPeHeader);
  b[kPeHeader] = 'P';
  b[kPeHeader + 1] = 'E';
  Put16At(b, kPeHeader + 4, 0x14C);    // i386
  Put16At(b, kPeHeader + 6, 1);        // one section
  Put16At(b, kPeHeader + 20, 224);     // optional header size
  Put16At(b, kOptionalHeader, 0x10B);  // PE32
  Put32At(b, kOptionalHeader + 92, 16);
  // The resource tree: type 16 -> name 1 -> language 0x409 -> data.
  Bytes r(0x58, 0);
  Put16At(r, 0x0E, 1);
  Put32At(r, 0x10, 16);
  Put32At(r, 0x14, 0x80000018);
  Put16At(r, 0x18 + 0x0E, 1);
  Put32At(r, 0x28, 1);
  Put32At(r, 0x2C, 0x80000030);
  Put16At(r, 0x30 + 0x0E, 1);
  Put32At(r, 0x40, 0x409);
  Put32At(r, 0x44, 0x48);
  Bytes v;
  Put16At(v, 2, 52);
  PutWide(v, 6, "VS_VERSION_INFO");
  Put32At(v, 40, 0xFEEF04BD);
  Put32At(v, 48, ms);
  Put32At(v, 52, ls);
  v.resize(92, 0);
  if (language) {
    Put16At(v, 92, 68);
    Put16At(v, 96, 1);
    PutWide(v, 98, "VarFileInfo");
    Put16At(v, 124, 36);
    Put16At(v, 126, 4);
    PutWide(v, 130, "Translation");
    Put16At(v, 156, *language);
    Put16At(v, 158, 1252);
  }
  Put16At(v, 0, static_cast<uint16_t>(v.size()));
  Put32At(r, 0x48, 0x1000 + 0x58);
  Put32At(r, 0x4C, static_cast<uint32_t>(v.size()));
  r.insert(r.end(), v.begin(), v.end());
  Put32At(b, kResourceDirectoryField, 0x1000);
  Put32At(b, kResourceDirectoryField + 4, static_cast<uint32_t>(r.size()));
  std::memcpy(b.data() + kSectionTable, ".rsrc", 5);
  Put32At(b, kSectionTable + 8, static_cast<uint32_t>(r.size()));
  Put32At(b, kSectionTable + 12, 0x1000);
  Put32At(b, kSectionTable + 16, static_cast<uint32_t>(r.size()));
  Put32At(b, kSectionRawOffsetField, kResources);
  b.insert(b.end(), r.begin(), r.end());
  return b;
}

// A scratch folder of its own for one test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    char name[] = "/tmp/tarnix-pack-test-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string Write(const std::string& relative, const std::string& content) const {
    std::filesystem::path p = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(p.parent_path());
    FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    return p.string();
  }
  std::string Write(const std::string& relative, const Bytes& content) const {
    return Write(relative, std::string(content.begin(), content.end()));
  }

 private:
  std::string path_;
};

inline Bytes ReadAll(const std::string& path) {
  Bytes b;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return b;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
  std::fclose(f);
  return b;
}

struct RunResult {
  int code = -1;
  std::string output;  // standard output and error together
};

// Runs tarnix-pack with arguments (each quoted for the shell), without the
// build's own uninstaller, so that results do not depend on what is built.
// With a time limit, a run that would hang ends with code 124.
inline RunResult RunPack(const std::vector<std::string>& args, int seconds = 0) {
  std::string command = (seconds ? "TARNIX_UNINSTALLER= timeout -k 2 " + std::to_string(seconds) : "TARNIX_UNINSTALLER=") +
                        " '" TARNIX_PACK_EXE "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>&1";
  RunResult r;
  FILE* p = popen(command.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace pack_test
