// One extraction step per call: the next FileItem is decoded into a
// temporary file beside its target, verified, put in place, and followed up.
#include <windows.h>

#include <cstring>

#include "common/format_text.h"
#include "common/install_log.h"
#include "engine/choice_rules.h"
#include "engine/install_result.h"
#include "engine/installation.h"
#include "engine/item_files_win32.h"
#include "engine/item_authentication.h"
#include "engine/path_ops.h"
#include "engine/progress_percentage.h"
#include "engine/target_path.h"
#include "engine/temporary_file_win32.h"
#include "engine/uninstall_data.h"
#include "package/data_reader.h"
#include "package/language_texts.h"
#include "package/checksum.h"
#include "package/decode_pool.h"
#include "package/package_loader.h"
#include "package/read_ahead.h"
#include "package/stream_decoder.h"

namespace tarnix {

namespace {

enum class Step { kDone, kNext, kFailed };

// Creates the temporary file beside the target, named in the scratch path
// buffer. Missing folders are made when the first file needs them, which
// spares every later file of a folder a look-up.
Creating CreateItemFile(SetupState& state, UniqueFile* out) {
  FileHandle made = kNoFile;
  Creating created = CreateFileBeside(state.target_path, state.scratch_path, &made);
  if (created == Creating::kNoFolder) {
    CreateFolderPath(state.target_path, &state.install.journal);
    created = CreateFileBeside(state.target_path, state.scratch_path, &made);
  }
  out->reset(made);
  return created == Creating::kNoFolder ? Creating::kFailed : created;
}

int DecoderFailure(int r) {
  switch (r) {
    case kDecodeNoMemory: return kResultNoMemory;
    case kDecodeReadError: return kResultReadFailed;
    case kDecodeWriteError: return kResultWriteFailed;
    default: return kResultInvalidData;
  }
}

// What the read-ahead has of the item: its bytes, the file a worker wrote
// them into, or neither (the item is decoded from the data stream).
struct Taken {
  Take take = Take::kNotHere;
  ItemBytes bytes;
  int code = 0;
};

// The size, checksum and digest of bytes a decoding worker summed.
void WorkerSums(const ItemBytes& bytes, uint32_t* written, uint32_t* sum, const uint8_t** digest) {
  *written = bytes.size + (bytes.longer ? 1 : 0);
  *sum = bytes.sum->checksum;
  *digest = bytes.sum->digests ? bytes.sum->digest : nullptr;
}

enum class Ready { kNo, kYes, kFailed };

// Takes the temporary file a worker wrote for the item, named in the
// scratch path buffer. kNo: the extraction writes the file itself.
Ready TakeWorkerFile(SetupState& state, const FileItem& it, Taken& taken, UniqueFile* out, uint32_t* written,
                     uint32_t* sum, const uint8_t** digest) {
  ItemFile* file = taken.bytes.file;
  if (taken.take != Take::kOk || file == nullptr) return Ready::kNo;
  // Written for where the item went when the read-ahead planned it; the
  // extraction's own look decides.
  if (std::strcmp(file->target, state.target_path) != 0) {
    if (taken.bytes.data != nullptr) return Ready::kNo;
    state.install_result = kResultWriteFailed;
    SetCurrentFileName(state, FileItemString(it, item::kName));
    return Ready::kFailed;
  }
  CopyText(state.scratch_path, kPathCapacity, file->temporary);
  out->reset(file->file);
  file->file = kNoFile;
  WorkerSums(taken.bytes, written, sum, digest);
  return Ready::kYes;
}

// Writes the item's data (after the uninstaller image for that item) into
// the open temporary file. Returns false with InstallResult set, or with the
// page result 2 after a cancel. *digest: the SHA-256 a decoding worker made
// of the bytes written, or nullptr.
bool WriteItemData(SetupState& state, FileItem& it, FileHandle out, bool uninstaller, const Taken& taken,
                   uint32_t* written, uint32_t* sum, const uint8_t** digest) {
  *digest = nullptr;
  const char* name = FileItemString(it, item::kName);
  if (uninstaller) {
    const MemSlot& image = state.package.uninstaller_image;
    if (WriteExact(out, image.data(), image.size()) != 0) {
      state.install_result = kResultWriteFailed;
      SetCurrentFileName(state, name);
      return false;
    }
  }
  const ItemBytes& bytes = taken.bytes;
  int r = taken.code;
  if (taken.take == Take::kSeekFailed) {
    state.install_result = r;
    return false;
  }
  if (taken.take == Take::kOk) {
    // Decoded ahead: the item's bytes, never more.
    if (WriteExact(out, bytes.data, bytes.size) != 0) {
      state.install_result = kResultWriteFailed;
      SetCurrentFileName(state, name);
      return false;
    }
    if (bytes.sum) {
      WorkerSums(bytes, written, sum, digest);
    } else {
      *written = bytes.size + (bytes.longer ? 1 : 0);
      *sum = UpdateChecksum(0, bytes.data, bytes.size);
    }
  } else if (taken.take == Take::kNotHere) {
    if (int s = SeekData(state, it.data_offset()); s != 0) {
      state.install_result = s;
      return false;
    }
    // More data than the item's size is bad data, not a reason to fill the
    // disk. Builds without digests may not give the uninstaller item's size.
    uint64_t limit = !uninstaller || HasItemDigests(state) ? it.size() : kNoOutputLimit;
    r = DecodeToFile(state, out, &state.stream.data_file, it.packed_size(), uninstaller ? nullptr : written,
                     uninstaller ? nullptr : sum, limit);
  }
  if (taken.take == Take::kDecodeFailed || r != kDecodeOk) {
    if (state.page_result != kPageCancel) {
      state.install_result = DecoderFailure(r);
      SetCurrentFileName(state, name);
    }
    return false;
  }
  if (state.page_result == kPageCancel) return false;
  if (!uninstaller && it.has_file_times()) {
    uint64_t times[3] = {it.file_time(0), it.file_time(1), it.file_time(2)};
    SetItemFileTimes(out, times);
  }
  return true;
}

void FollowUps(SetupState& state, const InstallFollowUps& follow_ups, FileItem& it, bool uninstaller) {
  state.scratch_path[0] = '\0';
  if (uninstaller) it.set_status(item::kOutcomeNone);
  uint16_t outcome = it.status();
  bool placed = outcome == item::kOutcomeReplaced || outcome == item::kOutcomeNew;
  if (it.destination() != kDestInstallFolder && (it.flags() & item::kSharedFile) &&
      (placed || outcome == item::kOutcomeAtRestart || outcome == item::kOutcomeNotNeeded))
    AddSharedDllReference(state);
  if (it.destination() == kDestFonts && placed) InstallFont(state, state.target_path);
  if ((it.flags() & item::kRegister) &&
      (placed || outcome == item::kOutcomeAtRestart ||
       (outcome == item::kOutcomeNotNeeded && state.switches.force)) &&
      follow_ups.register_component) {
    follow_ups.register_component(state, it);
    // Only a new file's registration is undone: an old file's was there before.
    if (outcome == item::kOutcomeNew) state.install.journal.Add(Change::kRegistered, state.target_path);
  }
  if (it.flags() & item::kScreenSaver) {
    state.install.screen_saver_item = it.base();
    state.install.screen_saver_available = it.available();
  }
}

// Puts the closed temporary file in place, or leaves it for the next
// restart when the target is a font in use.
void PlaceClosedFile(SetupState& state, FileItem& it) {
  if (it.destination() != kDestFonts || !CanOpenForReading(state.target_path)) {
    PutFileInPlace(state, it, state.scratch_path);
    return;
  }
  RemoveFont(state, state.target_path);
  if (!IsFileLocked(state.target_path)) {
    PutFileInPlace(state, it, state.scratch_path);
  } else if (ReplaceAtRestart(state, state.target_path, state.scratch_path)) {
    state.restart_pending = true;
    it.set_status(item::kOutcomeAtRestart);
    // The entry goes back at once, named for the new font: after the
    // restart nothing else would write it.
    InstallFont(state, state.target_path, state.scratch_path);
  } else {
    it.set_status(item::kOutcomeNotPlaced);
  }
}

// Compares the decoded file with the item's digest, where the Package has
// digests. A mismatch ends the installation: no question, and /R does not
// override it, for the file is not damaged but someone else's.
bool IsAuthentic(SetupState& state, FileHandle file, bool uninstaller, const uint8_t* digest) {
  uint64_t skip = uninstaller ? state.package.uninstaller_image.size() : 0;
  uint32_t index = static_cast<uint32_t>(state.install.extraction_index);
  Authenticity a = digest ? CompareItemDigest(state, index, digest) : CheckItemAuthenticity(state, index, file, skip);
  if (a != Authenticity::kForged) return true;
  LogLine(state, "bad data").Text(state.target_path).Text(": does not match its digest, refused");
  state.install_result = kResultBadData;
  SetCurrentFileName(state, state.target_path);
  return false;
}

// Handles one item that is not passed over.
Step HandleItem(SetupState& state, const InstallFollowUps& follow_ups, FileItem& it, uint16_t stored,
                unsigned percent) {
  const bool uninstaller = (stored & item::kUninstallerItem) != 0;
  bool needed = !((it.flags() & item::kOnlyIfAbsent) && CanOpenForReading(state.target_path));
  state.install_result = kResultOk;
  if (!needed) {
    it.set_status(item::kOutcomeNotNeeded);
    FollowUps(state, follow_ups, it, uninstaller);
    if (state.host) state.host->ReportPercentage(percent);
    return Step::kNext;
  }
  if (*GetText(state, 5, 2) != '\0' && state.host) state.host->ReportCurrentFile(state.target_path);
  Taken taken;
  if (!uninstaller)
    taken.take = TakeItemBytes(state, static_cast<uint32_t>(state.install.extraction_index), it,
                               WorkerItemFiles(state), &taken.bytes, &taken.code);
  UniqueFile out;
  uint32_t written = 0, sum = 0;
  const uint8_t* digest = nullptr;
  Ready ready = TakeWorkerFile(state, it, taken, &out, &written, &sum, &digest);
  if (ready == Ready::kFailed) return Step::kFailed;
  // A cancel while waiting for the worker ends the item here.
  if (ready == Ready::kYes && state.page_result == kPageCancel) return Step::kFailed;
  Creating created = ready == Ready::kYes ? Creating::kCreated : CreateItemFile(state, &out);
  if (created != Creating::kCreated) {
    if (created == Creating::kTaken) {
      state.install_result = kResultWriteFailed;
      SetCurrentFileName(state, FileItemString(it, item::kName));
    } else {
      state.install_result = kResultTempFileFailed;
      SetCurrentFileName(state, state.scratch_path);
    }
    // Nothing was created under that name, so nothing may be deleted.
    state.scratch_path[0] = '\0';
    return Step::kFailed;
  }
  if (ready == Ready::kNo && !WriteItemData(state, it, out.get(), uninstaller, taken, &written, &sum, &digest))
    return Step::kFailed;
  // A new target is reached by renaming the file before it is closed.
  const bool intact = uninstaller || (written == it.size() && sum == it.checksum());
  if (!IsAuthentic(state, out.get(), uninstaller, digest)) return Step::kFailed;
  const bool placed = intact && PutNewFileInPlace(state, it, out.get());
  out.reset();
  if (!intact && !AskContinueAfterBadData(state)) return Step::kFailed;

  if (!placed) PlaceClosedFile(state, it);
  if (it.status() == item::kOutcomeNotPlaced) {
    state.install_result = kResultNotPlaced;
    SetCurrentFileName(state, state.target_path);
    return Step::kFailed;
  }
  if (stored & item::kMakeReadOnly) {
    const char* file = it.status() == item::kOutcomeAtRestart ? state.scratch_path : state.target_path;
    DWORD a = GetFileAttributesA(file);
    if (a != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(file, a | FILE_ATTRIBUTE_READONLY);
  }
  FollowUps(state, follow_ups, it, uninstaller);
  if (state.host) state.host->ReportPercentage(percent);
  return Step::kNext;
}

const char* OutcomeName(uint16_t outcome) {
  switch (outcome) {
    case item::kOutcomeReplaced: return "replaced";
    case item::kOutcomeNew: return "new";
    case item::kOutcomeNotPlaced: return "not placed";
    case item::kOutcomeAtRestart: return "replaced at the next restart";
    case item::kOutcomeNotNeeded: return "not needed, existing file kept";
    default: return "uninstaller written";
  }
}

void LogItemOutcome(SetupState& state, const FileItem& it, bool done) {
  LogLine line(state, "item");
  if (!line.active()) return;
  line.Text(state.target_path).Text(": ");
  if (done) {
    line.Text(OutcomeName(it.status()));
    if (it.status() == item::kOutcomeAtRestart) line.Text(", pending replacement");
  } else if (state.page_result == kPageCancel) {
    line.Text("cancelled");
  } else {
    line.Text("failed, result ")
        .Number(state.install_result)
        .Text(", ")
        .Text(InstallResultName(state.install_result))
        .Text(" (")
        .Text(state.message_argument)
        .Text(")");
  }
}

// The uninstaller item decides whether there will be uninstall data at all.
// Returns true to pass the item over.
bool PrepareUninstaller(SetupState& state) {
  CopyText(state.uninstaller_path, sizeof state.uninstaller_path, state.target_path);
  // Without an image there is no uninstaller to write: the item is passed
  // over and no uninstall data is recorded.
  if (state.package.uninstaller_image.size() == 0) {
    state.uninstaller_path[0] = '\0';
    return true;
  }
  // An existing complete uninstall data file is kept and extended; an
  // incomplete one is replaced by a fresh uninstaller.
  return (LanguageFirstFlags(state) & language::kUninstallerOverExisting) &&
         IsCompleteUninstallFile(state.target_path);
}

// Items of components the user did not choose are passed over as if the
// list did not hold them: no file, no record, no share of the progress.
bool PassOverUnchosen(SetupState& state) {
  if (ItemChosen(state, static_cast<uint32_t>(state.install.extraction_index))) return false;
  LogLine(state, "item").Text(state.target_path).Text(": passed over (component not chosen)");
  return true;
}

}  // namespace

bool ExtractNextItem(SetupState& state, const InstallFollowUps& follow_ups) {
  InstallState& in = state.install;
  state.scratch_path[0] = '\0';
  Step step = Step::kDone;
  for (;;) {
    in.extraction_index += 1;
    if (in.extraction_index < 0 || static_cast<uint32_t>(in.extraction_index) >= state.item_count) break;
    FileItem it(in.cursor, in.cursor_available);
    if (!it.valid()) break;
    FileItem next = NextFileItem(it);
    in.cursor = next.base();
    in.cursor_available = next.available();
    uint16_t stored = it.status();
    it.set_status(item::kOutcomeNone);

    ResolveTargetPath(state, it);
    if (PassOverUnchosen(state)) continue;
    const uint32_t position = in.items_done++;  // among the chosen items
    if (state.target_path[0] == '\0') {
      LogLine(state, "item").Text(FileItemString(it, item::kName)).Text(": passed over (no target)");
      continue;
    }
    if ((stored & item::kUninstallerItem) && PrepareUninstaller(state)) {
      LogLine(state, "item").Text(state.target_path).Text(
          state.uninstaller_path[0] ? ": existing uninstall data kept" : ": passed over (no uninstaller)");
      continue;
    }
    unsigned percent = ItemPercentage(position, in.chosen_items);
    uint32_t flags = it.flags();
    if ((flags & item::kOnSourceMedium) || !(flags & state.platform_bit)) {
      LogLine(state, "item").Text(state.target_path).Text(
          flags & item::kOnSourceMedium ? ": passed over (on the source medium)"
                                        : ": passed over (not for this Windows)");
      if (state.host) state.host->ReportPercentage(percent);
      return true;
    }
    if (flags & item::kFolderItem) {
      // Folders are made up to the last backslash: the builder writes folder
      // items with a trailing one. One that was there is not the
      // installation's to remove.
      DWORD before = GetFileAttributesA(state.target_path);
      if (before != INVALID_FILE_ATTRIBUTES && (before & FILE_ATTRIBUTE_DIRECTORY)) {
        it.set_status(item::kOutcomeNotNeeded);
        LogLine(state, "item").Text(state.target_path).Text(": folder exists");
        if (state.host) state.host->ReportPercentage(percent);
        return true;
      }
      int r = CreateFolderPath(state.target_path, &state.install.journal);
      LogLine(state, "item").Text(state.target_path).Text(r == 0 ? ": folder made" : ": folder not made");
      if (state.host) state.host->ReportPercentage(percent);
      return true;
    }
    step = HandleItem(state, follow_ups, it, stored, percent);
    LogItemOutcome(state, it, step == Step::kNext);
    break;
  }
  if (step == Step::kNext) return true;
  // The end of the list or a failure: nothing after this is put in place,
  // so nothing more is decoded.
  EndReadAhead(state);
  if (state.scratch_path[0] != '\0') {
    DeleteFileA(state.scratch_path);
    state.scratch_path[0] = '\0';
  }
  return false;
}

bool AskContinueAfterBadData(SetupState& state) {
  if (state.switches.continue_on_data_error) {
    LogLine(state, "bad data").Text(state.target_path).Text(": accepted (/R)");
    return true;
  }
  char question[1024];
  FormatText(question, sizeof question, GetText(state, group::kMessages, message::kBadData),
             state.target_path, 0);
  // A quiet run does not go on with data that failed its check.
  if (AskMessage(state, question, kMbQuestion, kIdNo) == kIdYes) return true;
  state.install_result = kResultBadData;
  SetCurrentFileName(state, state.target_path);
  return false;
}

}  // namespace tarnix
