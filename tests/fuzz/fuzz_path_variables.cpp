// Path-variable expansion over arbitrary text, measured, cut and in place.
#include <cstring>
#include <string>

#include "common/path_variables.h"
#include "fuzz_host.h"

using namespace tarnix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  FuzzHost host;
  SetupState* state = new SetupState;
  state->host = &host;
  CopyText(state->install_folder, sizeof state->install_folder, "C:\\Apps\\");
  CopyText(state->setup_path, sizeof state->setup_path, "D:\\setup.exe");
  int full = ExpandPathVariables(*state, nullptr, text.c_str(), 65500);
  char small[7];
  int cut = ExpandPathVariables(*state, small, text.c_str(), sizeof small);
  if (cut != full || std::strlen(small) > 6) __builtin_trap();
  char buf[kPathCapacity];
  CopyText(buf, sizeof buf, text.c_str());
  ExpandPathVariables(*state, buf, buf, sizeof buf);
  if (std::strlen(buf) >= sizeof buf) __builtin_trap();
  delete state;
  return 0;
}
