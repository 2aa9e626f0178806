#include "wizard/folder_browser_win32.h"

#include <shlobj.h>

#include "common/text.h"
#include "package/language_texts.h"

namespace tarnix {

namespace {

// The file-system path of an item; false for a virtual item of the shell
// (the computer, the network) or an empty path.
bool FileSystemPath(LPCITEMIDLIST item, char* path) {
  path[0] = '\0';
  return item != nullptr && SHGetPathFromIDListA(item, path) && path[0] != '\0';
}

void EnableOk(HWND browser, bool enable) { SendMessageA(browser, BFFM_ENABLEOK, 0, enable ? 1 : 0); }

}  // namespace

int CALLBACK FolderBrowserCallback(HWND browser, UINT event, LPARAM parameter, LPARAM data) {
  if (event == BFFM_INITIALIZED) {
    const char* start = reinterpret_cast<const char*>(data);
    bool exists = start != nullptr && start[0] != '\0' && SetCurrentDirectoryA(start);
    if (exists) SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, data);
    EnableOk(browser, exists);
  } else if (event == BFFM_SELCHANGED) {
    char path[kPathCapacity];
    EnableOk(browser, FileSystemPath(reinterpret_cast<LPCITEMIDLIST>(parameter), path));
  }
  return 0;
}

bool BrowseForFolder(SetupState& state, HWND owner, char* path) {
  IMalloc* allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator)) || allocator == nullptr) return false;
  BROWSEINFOA info = {};
  info.hwndOwner = owner;
  info.pszDisplayName = path;
  info.lpszTitle = GetText(state, group::kMessages, message::kBrowsePrompt);
  info.ulFlags = BIF_NEWDIALOGSTYLE;
  info.lpfn = FolderBrowserCallback;
  info.lParam = reinterpret_cast<LPARAM>(path);
  bool confirmed = false;
  if (LPITEMIDLIST item = SHBrowseForFolderA(&info)) {
    // The display name was written over the start folder; only a real
    // path may stand in the buffer when the result says so.
    confirmed = FileSystemPath(item, path);
    allocator->Free(item);
  }
  allocator->Release();
  return confirmed;
}

}  // namespace tarnix
