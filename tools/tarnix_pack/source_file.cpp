#include "tarnix_pack/source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarnix_pack {

namespace {

bool Refuse(const struct stat& st, uint64_t limit, std::string* why) {
  if (S_ISDIR(st.st_mode)) return *why = "a folder, not a file", false;
  if (!S_ISREG(st.st_mode)) return *why = "no regular file (a device or a pipe?)", false;
  if (static_cast<uint64_t>(st.st_size) > limit)
    return *why = "larger than the " + std::to_string(limit) + " bytes a setup takes of it", false;
  return true;
}

}  // namespace

bool IsRegularFile(const std::string& path, std::string* why) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return *why = std::strerror(errno), false;
  return Refuse(st, UINT64_MAX, why);
}

bool ReadRegularFile(const std::string& path, uint64_t limit, pw::Bytes* bytes, std::string* why) {
  // Not blocking: the open of a pipe without a writer would wait for one.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return *why = std::strerror(errno), false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  if (!ok) *why = std::strerror(errno);
  ok = ok && Refuse(st, limit, why);
  bytes->clear();
  // A file that grows while it is read stops at one byte over the limit.
  uint8_t buf[65536];
  while (ok) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *why = std::strerror(errno);
      ok = false;
    } else if (n == 0) {
      break;
    } else if (bytes->size() + static_cast<size_t>(n) > limit) {
      *why = "larger than the " + std::to_string(limit) + " bytes a setup takes of it";
      ok = false;
    } else {
      bytes->insert(bytes->end(), buf, buf + n);
    }
  }
  close(fd);
  if (!ok) bytes->clear();
  return ok;
}

}  // namespace tarnix_pack
