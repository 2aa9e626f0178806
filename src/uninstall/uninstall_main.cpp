// The uninstaller's entry: reads the uninstall data appended to its own
// file, asks, removes the product, and hands its own file to a copy in the
// temporary folder.
#include <windows.h>
#include <objbase.h>

#include <cstring>
#include <new>

#include "common/format_text.h"
#include "common/mem_slot.h"
#include "common/setup_state.h"
#include "common/single_setup_win32.h"
#include "common/system_library.h"
#include "engine/installation.h"
#include "uninstall/progress_window_win32.h"
#include "uninstall/removal_paths.h"
#include "uninstall/removal_win32.h"
#include "uninstall/self_removal_win32.h"
#include "uninstall/uninstall_command_line.h"
#include "uninstall/uninstall_exit_codes.h"
#include "uninstall/uninstall_reader.h"
#include "uninstall/uninstall_texts.h"

extern "C" void __cxa_pure_virtual() { ExitProcess(3); }

namespace tarnix {

namespace {

constexpr int64_t kMaxOwnFileSize = int64_t{64} << 20;
// Shown when the data cannot be read, so it cannot come from the data.
constexpr char kRefusedText[] =
    "The uninstall data of this program is incomplete, damaged or of a newer version. Nothing was removed.";
constexpr char kMisplacedText[] =
    "This uninstaller belongs to %s and removes nothing when it is started from another place. To remove the "
    "program, start that one or use Add/Remove Programs. Nothing was removed.";
constexpr char kRemovedAlreadyText[] =
    "The program was removed already. This uninstaller is deleted when Windows restarts. Nothing was changed.";
constexpr char kRunAfterRestartText[] =
    "Some parts of the program were not removed, and this uninstaller can run again only after Windows restarts. "
    "Nothing was changed.";
constexpr char kBusyText[] =
    "Another installation or removal is running on this computer. Start the uninstaller again when it has ended. "
    "Nothing was removed.";
constexpr char kRefusedTitle[] = "Uninstall";
constexpr char kUsageText[] = "Usage: uninstall [/Q]";

// Everything the run holds; one static record, so that no path buffer
// lives on the stack.
struct Uninstaller {
  SetupState state;
  MemSlot own_file;
  UninstallData data;
  RemovalContext context;
  UninstallSwitches switches;
};

bool ReadOwnFile(const char* path, MemSlot* out) {
  UniqueFile f(OpenExistingFile(path, OpenMode::kRead));
  if (!f.valid()) return false;
  int64_t size = GetFileLength(f.get());
  if (size <= 0 || size > kMaxOwnFileSize || !out->Alloc(static_cast<size_t>(size))) return false;
  return ReadExact(f.get(), out->data(), out->size()) == 0;
}

// True when every place section names origin as the uninstaller, so that
// the records are this installation's; else expected receives the path the
// data names.
bool StandsWhereDataSays(const UninstallData& data, const char* origin, char* expected, size_t capacity) {
  for (int s = 0; s < data.section_count; ++s) {
    if (data.sections[s].id != uninstall::kPlaceSection) continue;
    PlaceRecord place = ReadPlace(data, data.sections[s]);
    char named[kPathCapacity];
    if (!CopyTextN(named, sizeof named, place.uninstaller.data, place.uninstaller.size)) return false;
    CopyText(expected, capacity, named);
    LongForm(named, named);
    if (!EqualsNoCase(expected, origin) && !EqualsNoCase(named, origin)) return false;
  }
  return true;
}

// The install folder of the last installation: from its place section, or
// for older data from where the uninstaller stands.
bool FindInstallFolder(const UninstallData& data, const char* origin, char* out, size_t capacity) {
  for (int s = data.section_count - 1; s >= 0; --s) {
    if (data.sections[s].id != uninstall::kPlaceSection) continue;
    PlaceRecord place = ReadPlace(data, data.sections[s]);
    return IsPlacedFolder(place.install_folder) &&
           CopyTextN(out, capacity, place.install_folder.data, place.install_folder.size);
  }
  return InstallFolderFromOwnPath(origin, data.own_path, out, capacity);
}

// Removes the install folders that are empty now; the one that holds the
// uninstaller goes after it, by the copy.
void RemoveEmptyInstallFolders(const RemovalContext& c) {
  char folder[kPathCapacity];
  for (int s = 0; s <= c.data->section_count; ++s) {
    if (s < c.data->section_count) {
      if (c.data->sections[s].id != uninstall::kPlaceSection) continue;
      PlaceRecord place = ReadPlace(*c.data, c.data->sections[s]);
      if (!CopyTextN(folder, sizeof folder, place.install_folder.data, place.install_folder.size)) continue;
    } else if (!CopyText(folder, sizeof folder, c.install_folder)) {
      continue;
    }
    size_t n = std::strlen(folder);
    if (n > 0 && LastSeparator(folder) == folder + n - 1) folder[n - 1] = '\0';
    if (folder[0] != '\0') RemoveEmptyFolders(folder, 1 + LevelsAboveInstallFolder(*c.data), c.data);
  }
}

int Refuse(const Uninstaller& u, const char* text) {
  if (!u.switches.quiet && !u.switches.cleanup) MessageBoxA(nullptr, text, kRefusedTitle, MB_OK | MB_ICONSTOP);
  return kUninstallRefused;
}

void Tell(const Uninstaller& u, uninstall::TextIndex index, UINT icon) {
  if (u.switches.quiet) return;
  char text[kLongPathCapacity], title[kPathCapacity];
  UninstallText(u.data, index, nullptr, text, sizeof text);
  UninstallText(u.data, uninstall::kWindowTitle, nullptr, title, sizeof title);
  MessageBoxA(nullptr, text, title, MB_OK | icon);
}

int Run(Uninstaller& u, const char* command_line) {
  RemovalContext& c = u.context;
  if (!ParseUninstallCommandLine(command_line, &u.switches)) return Refuse(u, kUsageText);
  c.quiet = u.switches.quiet || u.switches.cleanup;
  c.state = &u.state;
  // One setup or uninstaller at a time: a second removal beside this one
  // would lower the shared counts again, a setup would lose its new files.
  // The copy in the temporary folder waits for the lock, so that it passes
  // from the ended uninstaller to the copy before its marks are written.
  UniqueKernelHandle lock;
  if (!TakeSetupLock(&lock, u.switches.cleanup ? INFINITE : 0) && !u.switches.cleanup)
    return Refuse(u, kBusyText);
  u.state.nt = (GetVersion() & 0x80000000u) == 0;

  char self[kPathCapacity] = {};
  DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
  if (n == 0 || n >= sizeof self) return Refuse(u, kRefusedText);
  LongForm(self, self);
  CopyText(c.own_path, sizeof c.own_path, self);
  if (!ReadOwnFile(self, &u.own_file)) return Refuse(u, kRefusedText);
  if (ReadUninstallData(u.own_file.view(), &u.data) != ReadStatus::kOk) return Refuse(u, kRefusedText);
  c.data = &u.data;

  // The data says where the uninstaller was installed: a copy elsewhere
  // would remove same-named files there and lower the counts of the real
  // installation. For the copy in the temporary folder, the original counts.
  char origin[kPathCapacity];
  CopyText(origin, sizeof origin, u.switches.cleanup ? u.switches.original_path : self);
  if (u.switches.cleanup) LongForm(origin, origin);
  char expected[kPathCapacity] = {};
  if (!StandsWhereDataSays(u.data, origin, expected, sizeof expected)) {
    char text[kLongPathCapacity];
    FormatText(text, sizeof text, kMisplacedText, expected, 0);
    return Refuse(u, text);
  }
  if (!FindInstallFolder(u.data, origin, c.install_folder, sizeof c.install_folder)) return Refuse(u, kRefusedText);
  if (u.switches.cleanup) return RunCleanupCopy(c, u.switches);
  // An uninstaller whose removal is done, left for the next restart, must
  // not lower the counts a second time; nor one that gets the marks of an
  // incomplete removal only at the restart.
  RestartChange pending = ChangeAtRestart(u.state, self);
  if (pending == RestartChange::kDeleted) return Refuse(u, kRemovedAlreadyText);
  if (pending == RestartChange::kReplaced) return Refuse(u, kRunAfterRestartText);

  FindShortcutRoots(c);
  if (!CheckRecordPlaces(c)) return Refuse(u, kRefusedText);

  if (!c.quiet) {
    char question[kLongPathCapacity], title[kPathCapacity];
    UninstallText(u.data, uninstall::kConfirmRemoval, nullptr, question, sizeof question);
    UninstallText(u.data, uninstall::kWindowTitle, nullptr, title, sizeof title);
    if (MessageBoxA(nullptr, question, title, MB_YESNO | MB_ICONQUESTION) != IDYES) return kUninstallCancelled;
  }

  ProgressWindow progress;
  if (!c.quiet) {
    char title[kPathCapacity];
    UninstallText(u.data, uninstall::kWindowTitle, nullptr, title, sizeof title);
    if (progress.Open(title, CountRecords(u.data) + 1)) c.progress = &progress;
  }
  c.marks = u.own_file.data();
  RemoveProduct(c);
  // After an incomplete removal the uninstaller stays, with the marks of
  // what is done, for another run.
  bool keep = c.incomplete;
  if (!keep) RemoveEmptyInstallFolders(c);
  if (!StartCleanupCopy(c, u.own_file.view(), keep) && !keep) {
    if (RemoveOwnFileAtRestart(c))
      c.restart_pending = true;
    else
      c.incomplete = true;
  }
  c.progress = nullptr;
  progress.Close();

  if (c.incomplete) {
    Tell(u, uninstall::kIncomplete, MB_ICONEXCLAMATION);
    return kUninstallIncomplete;
  }
  if (c.restart_pending) {
    Tell(u, uninstall::kRemovedRestart, MB_ICONINFORMATION);
    return kUninstallRestartPending;
  }
  Tell(u, uninstall::kRemoved, MB_ICONINFORMATION);
  return kUninstallRemoved;
}

}  // namespace

}  // namespace tarnix

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
  using namespace tarnix;
  HardenLibrarySearch();
  // The file names of the data are in the system's code page.
  SetLeadByteTest([](unsigned char c) { return IsDBCSLeadByte(c) != 0; });
  // Nothing may keep the install folder busy: not the current folder.
  char temp[kPathCapacity];
  DWORD n = GetTempPathA(sizeof temp, temp);
  if (n > 0 && n < sizeof temp) SetCurrentDirectoryA(temp);
  bool com = SUCCEEDED(CoInitialize(nullptr));
  // One record for the whole run, on the heap: as a static object it would
  // be stored in the image, because the toolchain puts even a zeroed static
  // in the data section when every object has a section of its own.
  MemSlot storage;
  int code = kUninstallRefused;
  if (storage.Alloc(sizeof(Uninstaller))) {
    Uninstaller* uninstaller = new (storage.data()) Uninstaller;
    code = Run(*uninstaller, command_line);
    uninstaller->~Uninstaller();
  }
  if (com) CoUninitialize();
  return code;
}
