// Win32 implementation of the file operations.
#include <windows.h>

#include "common/file_ops.h"

namespace tarnix {

namespace {
HANDLE H(FileHandle f) { return reinterpret_cast<HANDLE>(f); }
FileHandle F(HANDLE h) { return reinterpret_cast<FileHandle>(h); }

// SetFilePointer and GetFileSize with their high words: the Ex forms exist
// only from Windows 2000 on. A low word of all ones is a failure only when
// the last error says so.
int64_t Seek(FileHandle file, int64_t distance, DWORD method) {
  LONG high = static_cast<LONG>(distance >> 32);
  SetLastError(NO_ERROR);
  DWORD low = SetFilePointer(H(file), static_cast<LONG>(distance & 0xFFFFFFFF), &high, method);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return -1;
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<DWORD>(high)) << 32) | low);
}
}  // namespace

FileHandle OpenExistingFile(const char* path, OpenMode mode) {
  DWORD access = mode == OpenMode::kRead ? GENERIC_READ
                 : mode == OpenMode::kWriteExclusive ? GENERIC_WRITE
                                                     : GENERIC_READ | GENERIC_WRITE;
  DWORD share = mode == OpenMode::kWriteExclusive ? 0 : FILE_SHARE_READ;
  HANDLE h = CreateFileA(path, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return h == INVALID_HANDLE_VALUE ? kNoFile : F(h);
}

FileHandle CreateFileForWrite(const char* path) {
  HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  return h == INVALID_HANDLE_VALUE ? kNoFile : F(h);
}

int ReadExact(FileHandle file, void* buffer, size_t n) {
  DWORD got = 0;
  if (!ReadFile(H(file), buffer, static_cast<DWORD>(n), &got, nullptr)) return 1;
  return got == n ? 0 : 1;
}

int WriteExact(FileHandle file, const void* buffer, size_t n) {
  DWORD put = 0;
  if (!WriteFile(H(file), buffer, static_cast<DWORD>(n), &put, nullptr)) return 2;
  return put == n ? 0 : 3;
}

int64_t GetFilePos(FileHandle file) { return Seek(file, 0, FILE_CURRENT); }
int64_t SeekFromStart(FileHandle file, int64_t d) { return Seek(file, d, FILE_BEGIN); }
int64_t SeekFromCurrent(FileHandle file, int64_t d) { return Seek(file, d, FILE_CURRENT); }
int64_t SeekFromEnd(FileHandle file, int64_t d) { return Seek(file, d, FILE_END); }

int64_t GetFileLength(FileHandle file) {
  DWORD high = 0;
  SetLastError(NO_ERROR);
  DWORD low = GetFileSize(H(file), &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return -1;
  return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

void CloseFile(FileHandle file) {
  if (file != kNoFile) CloseHandle(H(file));
}

bool DeleteFileAt(const char* path) { return DeleteFileA(path) != 0; }

bool CanOpenForReading(const char* path) {
  UniqueFile f(OpenExistingFile(path, OpenMode::kRead));
  return f.valid();
}

}  // namespace tarnix
