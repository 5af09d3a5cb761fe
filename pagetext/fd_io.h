// Reading and writing whole blocks on file descriptors, and anonymous
// temporary files: the system calls of both programs, each with its retry
// after an interrupting signal in one place.
#ifndef PAGETEXT_FD_IO_H_
#define PAGETEXT_FD_IO_H_

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <utility>

namespace page_text {

// Reads `size` bytes at most into `data`, retrying when a signal interrupts
// the read. Returns the number of bytes read, 0 at the end of input, or -1.
inline ssize_t read_block(int fd, char* data, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

// Writes all `size` bytes of `data` to `fd`, going on after short writes and
// interrupted calls; false when a write fails.
bool write_all(int fd, const char* data, std::size_t size);

// Writes (pwrite) or reads (pread) exactly `size` bytes at `offset` of `fd`,
// going on after short transfers and interrupted calls; false when a call
// fails or, for reading, the file ends first.
bool write_all_at(int fd, const void* data, std::size_t size, off_t offset);
bool read_all_at(int fd, void* data, std::size_t size, off_t offset);

// Owns a file descriptor and closes it when destroyed or given another; a
// move hands the descriptor on. -1 holds none.
class unique_fd {
 public:
  unique_fd() = default;
  explicit unique_fd(int fd) : fd_(fd) {}
  unique_fd(unique_fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  unique_fd& operator=(unique_fd&& other) noexcept {
    reset(std::exchange(other.fd_, -1));
    return *this;
  }
  ~unique_fd() { reset(); }

  // The descriptor held, or -1.
  int get() const { return fd_; }
  // Closes the descriptor held, unless it is `fd`, and holds `fd` instead.
  void reset(int fd = -1) {
    if (fd_ >= 0 && fd_ != fd) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// An anonymous temporary file open for reading and writing, in $TMPDIR when
// one can be made there and else in /tmp, on a descriptor above the
// standard ones; -1 on failure.
int make_temporary_file();

}  // namespace page_text

#endif  // PAGETEXT_FD_IO_H_
