// Helpers shared by the fuzz targets: feeding bytes to the readers through a
// file descriptor, capturing what a writer writes, and stopping on a broken
// invariant.
#ifndef FUZZ_FUZZ_SUPPORT_H_
#define FUZZ_FUZZ_SUPPORT_H_

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A broken invariant stops the run with a message; libFuzzer keeps the input
// that caused it as a crash reproducer.
#define FUZZ_CHECK(condition)                                                                 \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "broken invariant: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                           \
    }                                                                                         \
  } while (false)

namespace fuzz {

// An in-memory file, created once per process and refilled for every input,
// so that the readers see a real file descriptor that can be read to its end
// and repositioned.
class memory_file {
 public:
  explicit memory_file(const char* name) : fd_(::memfd_create(name, 0)) {
    if (fd_ < 0) {
      std::perror("memfd_create");
      std::abort();
    }
  }
  memory_file(const memory_file&) = delete;
  memory_file& operator=(const memory_file&) = delete;

  // Replaces the contents with `bytes` and positions the file at its start.
  int fill(std::string_view bytes) {
    FUZZ_CHECK(::ftruncate(fd_, 0) == 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n =
          ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      FUZZ_CHECK(n > 0);
      done += static_cast<std::size_t>(n);
    }
    rewind();
    return fd_;
  }

  // Empties the file and positions it at its start.
  int clear() { return fill({}); }

  void rewind() const { FUZZ_CHECK(::lseek(fd_, 0, SEEK_SET) == 0); }

  // The whole contents.
  std::string contents() const {
    std::string out;
    char buffer[1 << 14];
    off_t at = 0;
    for (;;) {
      const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
      FUZZ_CHECK(n >= 0);
      if (n == 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
      at += n;
    }
    return out;
  }

  int fd() const { return fd_; }

 private:
  int fd_;
};

// A stdio stream whose bytes end up in a string, for the writers that take a
// FILE*.
class captured_output {
 public:
  captured_output() : stream_(::open_memstream(&buffer_, &size_)) {
    FUZZ_CHECK(stream_ != nullptr);
  }
  captured_output(const captured_output&) = delete;
  captured_output& operator=(const captured_output&) = delete;
  ~captured_output() {
    if (stream_ != nullptr) std::fclose(stream_);
    std::free(buffer_);
  }

  std::FILE* stream() { return stream_; }

  // Closes the stream and returns everything written to it.
  std::string text() {
    if (stream_ != nullptr) {
      FUZZ_CHECK(std::fclose(stream_) == 0);
      stream_ = nullptr;
    }
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_;
};

// A read size of `choice` bytes, one byte more for every 256 bytes of the
// input: reads of a few bytes put block ends inside every word and
// character of a short input (where the fuzzer finds a fault at a block end
// soonest), and a long input still meets a block end every few hundred
// bytes, at every position of a word, without thousands of reads.
inline std::size_t small_block_size(std::size_t choice, std::size_t input_size) {
  return choice + input_size / 256;
}

}  // namespace fuzz

#endif  // FUZZ_FUZZ_SUPPORT_H_
