// POSIX implementation of the file operations, for the host build.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/file_ops.h"

namespace tarnix {

namespace {
std::string NativePath(const char* path) {
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}
int Fd(FileHandle h) { return static_cast<int>(h); }
}  // namespace

FileHandle OpenExistingFile(const char* path, OpenMode mode) {
  int flags = mode == OpenMode::kRead ? O_RDONLY
              : mode == OpenMode::kWriteExclusive ? O_WRONLY
                                                  : O_RDWR;
  int fd = ::open(NativePath(path).c_str(), flags | O_CLOEXEC);
  if (fd < 0) return kNoFile;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kNoFile;
  }
  return fd;
}

FileHandle CreateFileForWrite(const char* path) {
  int fd = ::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return fd < 0 ? kNoFile : fd;
}

int ReadExact(FileHandle file, void* buffer, size_t n) {
  auto* p = static_cast<char*>(buffer);
  while (n > 0) {
    ssize_t got = ::read(Fd(file), p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return 1;
    p += got;
    n -= static_cast<size_t>(got);
  }
  return 0;
}

int WriteExact(FileHandle file, const void* buffer, size_t n) {
  const auto* p = static_cast<const char*>(buffer);
  while (n > 0) {
    ssize_t put = ::write(Fd(file), p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return 2;
    if (put == 0) return 3;
    p += put;
    n -= static_cast<size_t>(put);
  }
  return 0;
}

int64_t GetFilePos(FileHandle file) { return ::lseek(Fd(file), 0, SEEK_CUR); }
int64_t SeekFromStart(FileHandle file, int64_t d) { return ::lseek(Fd(file), d, SEEK_SET); }
int64_t SeekFromCurrent(FileHandle file, int64_t d) { return ::lseek(Fd(file), d, SEEK_CUR); }
int64_t SeekFromEnd(FileHandle file, int64_t d) { return ::lseek(Fd(file), d, SEEK_END); }

int64_t GetFileLength(FileHandle file) {
  struct stat st;
  if (::fstat(Fd(file), &st) != 0) return -1;
  return st.st_size;
}

void CloseFile(FileHandle file) {
  if (file != kNoFile) ::close(Fd(file));
}

bool DeleteFileAt(const char* path) { return ::unlink(NativePath(path).c_str()) == 0; }

bool CanOpenForReading(const char* path) {
  UniqueFile f(OpenExistingFile(path, OpenMode::kRead));
  return f.valid();
}

}  // namespace tarnix
