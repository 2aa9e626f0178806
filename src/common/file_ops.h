// Thin wrappers over the system's file functions. The Win32 build uses the
// Win32 API; the host build uses POSIX calls, so the portable core runs in
// native unit tests unchanged. Paths use backslashes; the POSIX layer maps them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnix {

using FileHandle = intptr_t;
constexpr FileHandle kNoFile = -1;

enum class OpenMode { kRead = 0, kWriteExclusive = 1, kReadWrite = 2 };

FileHandle OpenExistingFile(const char* path, OpenMode mode);
// Creates or replaces the file for writing, without sharing.
FileHandle CreateFileForWrite(const char* path);
// 0 when all n bytes were read, 1 on a failure or short read.
int ReadExact(FileHandle file, void* buffer, size_t n);
// 0 on success, 2 when the call fails, 3 on a short write.
int WriteExact(FileHandle file, const void* buffer, size_t n);
int64_t GetFilePos(FileHandle file);
int64_t SeekFromStart(FileHandle file, int64_t distance);
int64_t SeekFromCurrent(FileHandle file, int64_t distance);
int64_t SeekFromEnd(FileHandle file, int64_t distance);
// Length of the file; the position stays where it was. -1 on failure.
int64_t GetFileLength(FileHandle file);
void CloseFile(FileHandle file);
bool DeleteFileAt(const char* path);
// True when the file exists and can be opened for reading.
bool CanOpenForReading(const char* path);

// Owns one open file and closes it when it goes out of scope.
class UniqueFile {
 public:
  UniqueFile() = default;
  explicit UniqueFile(FileHandle h) : h_(h) {}
  ~UniqueFile() { reset(); }
  UniqueFile(const UniqueFile&) = delete;
  UniqueFile& operator=(const UniqueFile&) = delete;
  UniqueFile(UniqueFile&& o) noexcept : h_(o.release()) {}
  UniqueFile& operator=(UniqueFile&& o) noexcept {
    if (this != &o) reset(o.release());
    return *this;
  }
  FileHandle get() const { return h_; }
  bool valid() const { return h_ != kNoFile; }
  FileHandle release() {
    FileHandle h = h_;
    h_ = kNoFile;
    return h;
  }
  void reset(FileHandle h = kNoFile) {
    if (h_ != kNoFile) CloseFile(h_);
    h_ = h;
  }

 private:
  FileHandle h_ = kNoFile;
};

}  // namespace tarnix
