// Fonts in the system's font table and the registry, and SharedDLLs counts.
#include <windows.h>

#include <cstring>

#include "common/install_log.h"
#include "common/win32_handles.h"
#include "engine/font_name.h"
#include "engine/installation.h"
#include "engine/shared_registry_keys.h"

namespace tarnix {

namespace {


void EntryName(const char* full_name, char* out, size_t capacity) {
  CopyText(out, capacity, full_name);
  AppendText(out, capacity, " (TrueType)");
}

}  // namespace

// A window that does not answer (a hung program, a console's hidden window
// that nobody pumps) must not hold the installation: each window gets two
// seconds.
void BroadcastFontChange() {
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer);
}

namespace {

// Sets (install) or deletes the font's entry in the Fonts key of the running
// family; the key is not created when it is missing. The entry's name is
// that of the font in named_by.
void UpdateFontEntry(SetupState& state, const char* path, const char* named_by, bool install) {
  char name[kFontNameCapacity];
  ReadFontName(named_by, name);
  if (install)
    AddFontResourceA(path);
  else
    RemoveFontResourceA(path);
  if (install && name[0] == '\0') state.install.journal.Add(Change::kFontAdded, path);
  UniqueKey key;
  if (name[0] != '\0' &&
      RegOpenKeyA(HKEY_LOCAL_MACHINE, state.nt ? kFontsNt : kFonts9x, key.put()) == ERROR_SUCCESS) {
    char entry[kFontNameCapacity + 16];
    EntryName(name, entry, sizeof entry);
    // What the entry named before is given back when the font goes. An old
    // font taken out before its file is replaced is recorded the same way,
    // so that a rollback gives its entry back too.
    char before[kPathCapacity] = {};
    DWORD type = 0, size = sizeof before - 1;
    bool had = RegQueryValueExA(key.get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(before), &size) ==
                   ERROR_SUCCESS &&
               type == REG_SZ;
    before[had && size < sizeof before ? size : 0] = '\0';
    if (install || had) state.install.journal.Add(Change::kFontAdded, path, entry, before, had ? 1 : 0);
    if (install) {
      const char* file = NamePart(path);
      LONG r = RegSetValueExA(key.get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(file),
                              static_cast<DWORD>(std::strlen(file)));
      LogRegistryValue(state, "HKEY_LOCAL_MACHINE", state.nt ? kFontsNt : kFonts9x, entry, file,
                       r == ERROR_SUCCESS);
    } else {
      RegDeleteValueA(key.get(), entry);
    }
  }
  LogLine(state, "font").Text(path).Text(install ? ": added" : ": removed").Text(
      name[0] ? "" : " (no name found: no registry entry)");
  BroadcastFontChange();
}

}  // namespace

void InstallFont(SetupState& state, const char* path, const char* named_by) {
  UpdateFontEntry(state, path, named_by ? named_by : path, true);
}

void RemoveFont(SetupState& state, const char* path) { UpdateFontEntry(state, path, path, false); }

void AddSharedDllReference(SetupState& state) {
  // Every Windows has the key; a system without it (a fresh Wine prefix)
  // gets it, or the file would have no count and stay forever.
  UniqueKey key;
  if (RegCreateKeyA(HKEY_LOCAL_MACHINE, kSharedDlls, key.put()) != ERROR_SUCCESS) {
    LogLine(state, "registry").Text("HKEY_LOCAL_MACHINE\\").Text(kSharedDlls).Text(": cannot be created");
    return;
  }
  DWORD count = 0, type = 0, size = sizeof count;
  if (RegQueryValueExA(key.get(), state.target_path, nullptr, &type, reinterpret_cast<BYTE*>(&count),
                       &size) == ERROR_SUCCESS &&
      size <= sizeof count) {
    state.install.journal.Add(Change::kSharedCount, state.target_path, "", "", count);
    count += 1;
  } else {
    state.install.journal.Add(Change::kSharedCount, state.target_path);
    count = 1;
    type = REG_DWORD;
    size = sizeof count;
  }
  LONG r = RegSetValueExA(key.get(), state.target_path, 0, type, reinterpret_cast<const BYTE*>(&count),
                          size);
  LogLine(state, "registry")
      .Text("HKEY_LOCAL_MACHINE\\")
      .Text(kSharedDlls)
      .Text("\\")
      .Text(state.target_path)
      .Text(" = ")
      .Number(static_cast<long>(count))
      .Text(r == ERROR_SUCCESS ? ": written" : ": failed");
}

}  // namespace tarnix
