// Measures and writes the truncated copy of a setup file made of the
// fuzzer's bytes, as the relaunch does with a setup file it did not check.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/setup_state.h"
#include "run/truncated_copy.h"

using namespace tarnix;

namespace {
std::string TempName(const char* pattern) {
  std::string name = pattern;
  int fd = mkstemp(name.data());
  close(fd);
  return name;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string path = TempName("/tmp/fuzz-copy-XXXXXX");
  static std::string copy_path = TempName("/tmp/fuzz-copy-out-XXXXXX");
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  static const uint8_t image[1020] = {'M', 'Z'};
  std::fwrite(image, 1, sizeof image, f);
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  SetupState* state = new SetupState;
  UniqueFile setup(OpenExistingFile(path.c_str(), OpenMode::kRead));
  uint32_t length = TruncatedCopyLength(*state, setup.get(), false);
  // A length is the end of a file data count: 12 bytes after the start of a
  // file data chunk header, past the signature.
  if (length != 0 && length < sizeof image + 6 + 12) std::abort();
  if (length != 0) {
    UniqueFile copy(CreateFileForWrite(copy_path.c_str()));
    bool copied = CopyFilePrefix(setup.get(), copy.get(), length);
    if (copied != (length <= sizeof image + size)) std::abort();
  }
  delete state;
  return 0;
}
