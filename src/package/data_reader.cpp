#include "package/data_reader.h"

#include <cstring>

#include "common/format_text.h"
#include "common/install_log.h"
#include "common/path_names.h"
#include "package/language_texts.h"
#include "package/read_ahead.h"

namespace tarnix {

namespace {

constexpr int kInstallCancelled = 15;
constexpr int kPageCancel = 2;

void CountDownPump(SetupState& state, size_t requested) {
  DataStreamState& s = state.stream;
  long left = static_cast<long>(s.pump_countdown) - static_cast<long>(requested);
  if (left > 0) {
    s.pump_countdown = static_cast<int>(left);
    return;
  }
  s.pump_countdown = kPumpCadence;
  if (state.host) state.host->PumpMessages();
}

int ReadStream(SetupState& state, FileHandle* input, uint8_t* out, size_t n) {
  DataStreamState& s = state.stream;
  while (n > 0) {
    if (*input == kNoFile) return 1;  // the installation was stopped
    if (n <= s.segment_remaining) {
      if (ReadExact(*input, out, n) != 0) return 1;
      s.segment_remaining -= static_cast<uint32_t>(n);
      return 0;
    }
    size_t part = s.segment_remaining;
    if (part > 0 && ReadExact(*input, out, part) != 0) return 1;
    out += part;
    n -= part;
    s.segment_remaining = 0;
    *input = OpenNextVolume(state);
    if (*input == kNoFile) return 1;
  }
  return 0;
}

bool AsksForDisks(const SetupState& state) {
  return state.switches.relaunched_copy && !state.switches.quiet;
}

// Asks for the disk that holds the current volume. True to look again.
bool AskForDisk(SetupState& state) {
  char text[512];
  FormatText(text, sizeof text, GetText(state, group::kMessages, message::kInsertDisk), "",
             state.stream.volume_number + 1);
  if (ShowMessage(state, text, kMbDiskRequest) == kIdOk) return true;
  if (!ConfirmThenInform(state, message::kStopInstallation, 0)) return true;
  StopByUser(state);
  return false;
}

}  // namespace

void VolumeName(const char* package_path, int volume, char* out, size_t capacity) {
  char suffix[32] = ".D";
  AppendNumber(suffix, sizeof suffix, static_cast<unsigned long>(volume), 2);
  const char* dot = std::strrchr(package_path, '.');
  const char* slash = LastSeparator(package_path);
  size_t keep = std::strlen(package_path);
  if (dot != nullptr && (slash == nullptr || dot > slash)) keep = static_cast<size_t>(dot - package_path);
  CopyTextN(out, capacity, package_path, keep);
  AppendText(out, capacity, suffix);
}

int ReadData(SetupState& state, FileHandle* input, void* buffer, size_t n) {
  int result;
  if (input == &state.stream.data_file)
    result = ReadStream(state, input, static_cast<uint8_t*>(buffer), n);
  else
    result = ReadExact(*input, buffer, n) == 0 ? 0 : 1;
  CountDownPump(state, n);
  return result;
}

FileHandle OpenNextVolume(SetupState& state) {
  DataStreamState& s = state.stream;
  CloseFile(s.data_file);
  s.data_file = kNoFile;
  s.volume_number += 1;
  VolumeName(state.setup_path, s.volume_number, state.data_file_path, sizeof state.data_file_path);
  s.segment_base += s.segment_size;
  s.segment_size = s.segment_remaining = 0;
  for (;;) {
    char found[kPathCapacity];
    if (state.host) state.host->FindFileName(state.data_file_path, found, sizeof found);
    UniqueFile file(OpenExistingFile(state.data_file_path, OpenMode::kRead));
    uint8_t count[4];
    // A volume whose count cannot be read counts as missing.
    if (file.valid() && ReadExact(file.get(), count, 4) == 0) {
      s.segment_size = s.segment_remaining = GetU32(count);
      s.data_file = file.release();
      LogLine(state, "volume").Text(state.data_file_path).Text(": opened");
      return s.data_file;
    }
    // Only the relaunched copy asks for a disk, and never in a quiet run.
    if (!AsksForDisks(state) || !AskForDisk(state)) {
      LogLine(state, "volume").Text(state.data_file_path).Text(": missing");
      return kNoFile;
    }
  }
}

int SeekData(SetupState& state, uint32_t stream_offset) {
  DataStreamState& s = state.stream;
  // A cancel closes the data file between steps; the seek then does
  // nothing (no volume is opened again), the next read fails, and the step
  // sees the page result.
  if (s.data_file == kNoFile) return kSeekOk;
  while (static_cast<uint64_t>(stream_offset) >=
         static_cast<uint64_t>(s.segment_base) + s.segment_size) {
    s.segment_remaining = 0;
    if (OpenNextVolume(state) == kNoFile) {
      if (AsksForDisks(state)) return kSeekCancelled;
      CopyText(state.message_argument, sizeof state.message_argument, state.data_file_path);
      return kSeekVolumeMissing;
    }
  }
  uint64_t target = static_cast<uint64_t>(stream_offset - s.segment_base) + 4;
  if (s.volume_number == 0) target += s.data_position;
  int64_t cur = GetFilePos(s.data_file);
  if (cur < 0 || SeekFromStart(s.data_file, static_cast<int64_t>(target)) < 0) {
    CopyText(state.message_argument, sizeof state.message_argument, state.data_file_path);
    return kSeekVolumeMissing;
  }
  int64_t moved = static_cast<int64_t>(target) - cur;
  int64_t left = static_cast<int64_t>(s.segment_remaining) - moved;
  s.segment_remaining = left < 0 ? 0 : static_cast<uint32_t>(left);
  return kSeekOk;
}

void StopInstallation(SetupState& state) {
  // Called from inside the extraction's message loop too: the workers stop
  // here, their memory goes when the extraction step returns.
  CancelReadAhead(state);
  CloseFile(state.stream.data_file);
  state.stream.data_file = kNoFile;
  state.installation_running = false;
}

void StopByUser(SetupState& state) {
  state.page_result = kPageCancel;
  state.aborted = true;
  if (!state.installation_running) return;
  StopInstallation(state);
  state.install_result = kInstallCancelled;
  LogLine(state, "stop").Text("the user stopped the installation");
}

}  // namespace tarnix
