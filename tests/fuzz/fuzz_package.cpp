// Loads a setup file made of the fuzzer's bytes, then walks what it loaded
// the way the installation would.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/file_list.h"
#include "fuzz_host.h"
#include "package/data_reader.h"
#include "package/language_texts.h"
#include "package/package_loader.h"
#include "package/stream_decoder.h"

using namespace tarnix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string path = [] {
    char name[] = "/tmp/fuzz-package-XXXXXX";
    int fd = mkstemp(name);
    close(fd);
    return std::string(name);
  }();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  // The Package starts right after a small stand-in image.
  static const uint8_t image[1020] = {'M', 'Z'};
  std::fwrite(image, 1, sizeof image, f);
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  FuzzHost host;
  SetupState* state = new SetupState;
  state->host = &host;
  CopyText(state->setup_path, sizeof state->setup_path, path.c_str());
  if (size & 1) state->switches.after_restart = 1;  // both completeness rules
  if (LoadPackage(*state)) {
    for (int g = 0; g < 11; ++g)
      for (int i = 0; i < 40; ++i) (void)GetText(*state, g, i);
    // Walk the items and decode each one's data as the extraction would.
    state->stream.data_file = OpenExistingFile(state->setup_path, OpenMode::kRead);
    SeekFromStart(state->stream.data_file, state->stream.data_position + 4);
    FileHandle sink = CreateFileForWrite("/dev/null");
    FileItem it = FirstFileItem(*state);
    for (uint32_t k = 0; k < state->item_count && k < 64; ++k, it = NextFileItem(it)) {
      for (int s = 0; s < 11; ++s) (void)FileItemString(it, s);
      ResolveTargetPath(*state, it);
      if (state->stream.data_file == kNoFile) continue;
      if (SeekData(*state, it.data_offset()) != 0) continue;
      uint32_t written = 0, sum = 0;
      (void)DecodeToFile(*state, sink, &state->stream.data_file, it.packed_size(), &written, &sum);
    }
    CloseFile(sink);
    CloseFile(state->stream.data_file);
    FreePackage(*state);
  }
  delete state;
  return 0;
}
