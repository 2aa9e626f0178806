// Loads a setup file made of the fuzzer's bytes, then walks what it loaded
// the way the installation would.
//
// Input: u8 options, then for each volume a u16 length, then the Package.
//   bit 0     after-restart run (the other completeness rule)
//   bit 1     folders and stored names exist (the default-folder rules)
//   bits 2-3  number of volume files (0 to 2): the Package's last bytes are
//             written beside it as .D01 and .D02, each of the length given
//   bit 4     the read-ahead's walk decodes with two workers (else none)
//   bit 5     ... and lets the workers write the items (into no file)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/target_path.h"
#include "fuzz_host.h"
#include "package/checksum.h"
#include "package/data_reader.h"
#include "package/file_list.h"
#include "package/language_texts.h"
#include "package/package_loader.h"
#include "package/read_ahead.h"
#include "package/stream_decoder.h"

using namespace tarnix;

namespace {

// The setup file and its volumes, in a folder of the process's own that is
// removed when the process ends.
struct Files {
  std::string folder, setup, volumes[2];
  Files() {
    char name[] = "/tmp/fuzz-package-XXXXXX";
    if (mkdtemp(name) == nullptr) std::abort();
    folder = name;
    setup = folder + "/setup.exe";
    volumes[0] = folder + "/setup.D01";
    volumes[1] = folder + "/setup.D02";
  }
  ~Files() {
    std::remove(setup.c_str());
    for (const std::string& v : volumes) std::remove(v.c_str());
    rmdir(folder.c_str());
  }
};

// How far the inputs get, printed at exit: the walk is only worth fuzzing
// when many inputs reach it.
struct Reach {
  unsigned long inputs = 0, loaded = 0, items = 0, decodes = 0, decoded = 0, volumes = 0;
  unsigned long read_ahead = 0, summed = 0;
  ~Reach() {
    std::fprintf(stderr,
                 "fuzz_package reach: inputs %lu, loaded %lu, items walked %lu, decodes %lu "
                 "(succeeded %lu), reads past volume 0 %lu, items read ahead %lu (summed by workers %lu)\n",
                 inputs, loaded, items, decodes, decoded, volumes, read_ahead, summed);
  }
};

// The workers' side of the items they write, without a disk: it reads every
// byte it is given and keeps no file, so the extraction writes each item.
struct ReadingFiles final : ItemFiles {
  bool TargetOf(uint32_t, const FileItem&, char* target) override {
    return CopyText(target, kPathCapacity, "C:\\Target");
  }
  void Write(ItemFile&, const uint8_t* bytes, uint32_t size) override {
    (void)UpdateChecksum(0, bytes, size);
  }
};

bool Write(const std::string& path, const uint8_t* data, size_t size, bool with_image) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // The Package starts right after a small stand-in image.
  static const uint8_t image[1020] = {'M', 'Z'};
  if (with_image) std::fwrite(image, 1, sizeof image, f);
  std::fwrite(data, 1, size, f);
  return std::fclose(f) == 0;
}

// Takes the items again in list order through the read-ahead, as the
// extraction does, and reads every byte it hands over.
void WalkReadAhead(SetupState& state, uint8_t options, Reach& reach) {
  uint32_t data_position = state.stream.data_position;
  state.stream = DataStreamState{};
  state.stream.data_position = data_position;
  state.stream.data_file = OpenExistingFile(state.setup_path, OpenMode::kRead);
  if (state.stream.data_file == kNoFile) return;
  uint8_t count[4];
  if (SeekFromStart(state.stream.data_file, state.stream.data_position) < 0 ||
      ReadExact(state.stream.data_file, count, 4) != 0) {
    CloseFile(state.stream.data_file);
    return;
  }
  state.stream.segment_size = state.stream.segment_remaining = GetU32(count);
  setenv("TARNIX_DECODE_WORKERS", (options & 0x10) ? "2" : "0", 1);
  ReadingFiles files;
  FileItem it = FirstFileItem(state);
  for (uint32_t k = 0; k < state.item_count && k < 64; ++k, it = NextFileItem(it)) {
    ItemBytes bytes;
    int code = 0;
    if (TakeItemBytes(state, k, it, (options & 0x20) ? &files : nullptr, &bytes, &code) != Take::kOk) continue;
    ++reach.read_ahead;
    if (bytes.sum) ++reach.summed;
    if (bytes.data) (void)UpdateChecksum(0, bytes.data, bytes.size);
  }
  EndReadAhead(state);
  CloseFile(state.stream.data_file);
  state.stream.data_file = kNoFile;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Files files;
  static Reach reach;
  if (size < 1) return 0;
  const uint8_t options = data[0];
  int volume_count = (options >> 2) & 3;
  if (volume_count > 2) volume_count = 2;
  size_t head = 1 + 2u * static_cast<size_t>(volume_count);
  if (size < head) return 0;
  size_t lengths[2] = {};
  size_t tail = 0;
  for (int k = 0; k < volume_count; ++k) {
    lengths[k] = data[1 + 2 * k] | (data[2 + 2 * k] << 8);
    tail += lengths[k];
  }
  if (tail > size - head) return 0;
  const uint8_t* package = data + head;
  size_t package_size = size - head - tail;
  if (!Write(files.setup, package, package_size, true)) return 0;
  const uint8_t* volume = package + package_size;
  for (int k = 0; k < 2; ++k) {
    std::remove(files.volumes[k].c_str());
    if (k < volume_count && !Write(files.volumes[k], volume, lengths[k], false)) return 0;
    volume += lengths[k];
  }
  ++reach.inputs;

  FuzzHost host;
  host.folders_exist = (options & 2) != 0;
  SetupState* state = new SetupState;
  state->host = &host;
  CopyText(state->setup_path, sizeof state->setup_path, files.setup.c_str());
  if (options & 1) state->switches.after_restart = 1;
  if (LoadPackage(*state)) {
    ++reach.loaded;
    for (int g = 0; g < 11; ++g)
      for (int i = 0; i < 40; ++i) (void)GetText(*state, g, i);
    // Walk the items and decode each one's data as the extraction would.
    state->stream.data_file = OpenExistingFile(state->setup_path, OpenMode::kRead);
    SeekFromStart(state->stream.data_file, state->stream.data_position + 4);
    FileHandle sink = CreateFileForWrite("/dev/null");
    FileItem it = FirstFileItem(*state);
    for (uint32_t k = 0; k < state->item_count && k < 64; ++k, it = NextFileItem(it)) {
      ++reach.items;
      for (int s = 0; s < 11; ++s) (void)FileItemString(it, s);
      ResolveTargetPath(*state, it);
      if (state->stream.data_file == kNoFile) continue;
      if (SeekData(*state, it.data_offset()) != 0) continue;
      uint32_t written = 0, sum = 0;
      ++reach.decodes;
      if (DecodeToFile(*state, sink, &state->stream.data_file, it.packed_size(), &written, &sum) ==
          kDecodeOk)
        ++reach.decoded;
      if (state->stream.volume_number > 0) ++reach.volumes;
    }
    CloseFile(sink);
    CloseFile(state->stream.data_file);
    WalkReadAhead(*state, options, reach);
    FreePackage(*state);
  }
  delete state;
  return 0;
}
