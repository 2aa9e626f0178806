#include "engine/temporary_file_win32.h"

#include <windows.h>

#include <cstring>

#include "common/system_library.h"
#include "common/text.h"
#include "engine/path_ops.h"

namespace tarnix {

namespace {

// FILE_RENAME_INFO with room for the longest target path.
struct RenameInfo {
  union {
    BOOLEAN replace_if_exists;
    DWORD flags;
  };
  HANDLE root_directory;
  DWORD name_bytes;  // without the terminator
  WCHAR name[kLongPathCapacity];
};

constexpr int kFileRenameInfo = 3;  // FILE_INFO_BY_HANDLE_CLASS
using SetInformationByHandle = BOOL(WINAPI*)(HANDLE, int, void*, DWORD);

// SetFileInformationByHandle exists from Windows Vista on; older systems
// rename by name only.
SetInformationByHandle RenameFunction() {
  static bool looked_up = false;
  static SetInformationByHandle function = nullptr;
  if (!looked_up) {
    looked_up = true;
    // KERNEL32 stays loaded for the life of the process anyway.
    function = LookUpFunction<SetInformationByHandle>(LoadSystemLibrary("KERNEL32.DLL"),
                                                      "SetFileInformationByHandle");
  }
  return function;
}

}  // namespace

FileHandle CreateTemporaryFile(const char* path, Creation creation) {
  DWORD disposition = creation == Creation::kNewOnly ? CREATE_NEW : CREATE_ALWAYS;
  auto create = [&](DWORD access) {
    HANDLE h = CreateFileA(path, access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(h);
  };
  if (RenameFunction()) {
    FileHandle file = create(GENERIC_READ | GENERIC_WRITE | DELETE);
    // A folder may let files be written but not deleted; the file is then
    // made without that right and renamed by name later.
    if (file != kNoFile || GetLastError() != ERROR_ACCESS_DENIED) return file;
  }
  return create(GENERIC_READ | GENERIC_WRITE);
}

Creating CreateFileBeside(const char* target, char* name, FileHandle* out) {
  *out = kNoFile;
  // A name cut to fit would be another file's name, somewhere else.
  if (!CopyText(name, kPathCapacity, target) || !ReplaceExtension(name, kPathCapacity, ".$$A"))
    return Creating::kFailed;
  size_t last = std::strlen(name) - 1;
  for (;;) {
    *out = CreateTemporaryFile(name, Creation::kNewOnly);
    if (*out != kNoFile) return Creating::kCreated;
    DWORD error = GetLastError();
    if (error == ERROR_PATH_NOT_FOUND) return Creating::kNoFolder;
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return Creating::kFailed;
    // Letters that no file name may hold are passed over.
    do {
      if (name[last] >= '~') return Creating::kTaken;
      ++name[last];
    } while (name[last] == '\\' || name[last] == '|');
  }
}

bool CanRenameOpenFile() { return RenameFunction() != nullptr; }

// Under Wine a rename by name opens the file again, asks for its
// attributes, renames and closes it, each a round trip to the server, which
// costs about as much as decoding a small file; the open handle renames in
// one.
bool RenameOpenFile(FileHandle file, const char* new_path) {
  SetInformationByHandle set_information = RenameFunction();
  if (!set_information) return false;
  RenameInfo info{};
  UINT code_page = AreFileApisANSI() ? CP_ACP : CP_OEMCP;
  int n = MultiByteToWideChar(code_page, 0, new_path, -1, info.name, kLongPathCapacity);
  if (n <= 1) return false;
  info.replace_if_exists = FALSE;
  info.name_bytes = static_cast<DWORD>(n - 1) * sizeof(WCHAR);
  return set_information(reinterpret_cast<HANDLE>(file), kFileRenameInfo, &info, sizeof info) != 0;
}

}  // namespace tarnix
