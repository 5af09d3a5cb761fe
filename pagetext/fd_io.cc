#include "fd_io.h"

#include <fcntl.h>

#include <cstdlib>
#include <string>

namespace page_text {

namespace {

// Moves `size` bytes between `data` and the file at `offset` with `io`
// (pread or pwrite), going on after short transfers and interrupted calls.
template <class Byte, class Io>
bool transfer_at(int fd, Byte* data, std::size_t size, off_t offset, Io io) {
  while (size > 0) {
    const ssize_t n = io(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

// An unnamed file in `dir`, or failing that a named one, removed at once.
int temporary_file_in(const char* dir) {
  int fd = ::open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    std::string path = std::string(dir) + "/termsift-XXXXXX";
    fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(path.c_str());
  }
  return fd;
}

}  // namespace

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool write_all_at(int fd, const void* data, std::size_t size, off_t offset) {
  return transfer_at(fd, static_cast<const char*>(data), size, offset, ::pwrite);
}

bool read_all_at(int fd, void* data, std::size_t size, off_t offset) {
  return transfer_at(fd, static_cast<char*>(data), size, offset, ::pread);
}

int make_temporary_file() {
  const char* dir = std::getenv("TMPDIR");
  int fd = dir != nullptr && *dir != '\0' ? temporary_file_in(dir) : -1;
  if (fd < 0) fd = temporary_file_in("/tmp");
  if (fd >= 0 && fd < 3) {
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    fd = moved;
  }
  return fd;
}

}  // namespace page_text
