// Path-variable expansion over arbitrary text, measured, cut and in place.
#include <cstring>
#include <memory>

#include "common/path_variables.h"
#include "fuzz_host.h"

using namespace tarnix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A buffer of the input's exact size, so that a read past its end is one
  // past an allocation (a string's inline buffer would hide it).
  std::unique_ptr<char[]> text(new char[size + 1]);
  std::memcpy(text.get(), data, size);
  text[size] = '\0';
  FuzzHost host;
  SetupState* state = new SetupState;
  state->host = &host;
  CopyText(state->install_folder, sizeof state->install_folder, "C:\\Apps\\");
  CopyText(state->setup_path, sizeof state->setup_path, "D:\\setup.exe");
  int full = ExpandPathVariables(*state, nullptr, text.get(), 65500);
  char small[7];
  int cut = ExpandPathVariables(*state, small, text.get(), sizeof small);
  if (cut != full || std::strlen(small) > 6) __builtin_trap();
  char buf[kPathCapacity];
  CopyText(buf, sizeof buf, text.get());
  ExpandPathVariables(*state, buf, buf, sizeof buf);
  if (std::strlen(buf) >= sizeof buf) __builtin_trap();
  delete state;
  return 0;
}
