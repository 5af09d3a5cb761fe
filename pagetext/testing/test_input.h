// Test input: open file descriptors that read given bytes, to their end or
// to a read error, for the unit tests of both programs.
#ifndef PAGETEXT_TEST_INPUT_H_
#define PAGETEXT_TEST_INPUT_H_

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace page_text::testing {

// An anonymous temporary file holding `text`, positioned at its start;
// removed when closed.
struct test_input {
  std::FILE* file;

  explicit test_input(std::string_view text) : file(std::tmpfile()) {
    // A test that cannot make its input has nothing to test.
    if (file == nullptr) {
      std::perror("test_input: tmpfile");
      std::abort();
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
    std::rewind(file);
  }
  test_input(const test_input&) = delete;
  test_input& operator=(const test_input&) = delete;
  ~test_input() { std::fclose(file); }

  int fd() const { return fileno(file); }
};

// A descriptor that reads `text` and then fails with a read error
// (ECONNRESET), as input cut off part-way does: one end of a socket pair
// whose other end was closed with a byte in it unread. `text` must fit in
// the socket's buffer (a few kilobytes are safe).
struct cut_off_input {
  int read_end = -1;

  explicit cut_off_input(std::string_view text) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0 ||
        ::write(ends[0], text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        ::write(ends[1], "x", 1) != 1) {
      std::perror("cut_off_input");
      std::abort();
    }
    ::close(ends[0]);
    read_end = ends[1];
  }
  cut_off_input(const cut_off_input&) = delete;
  cut_off_input& operator=(const cut_off_input&) = delete;
  ~cut_off_input() { ::close(read_end); }

  int fd() const { return read_end; }
};

}  // namespace page_text::testing

#endif  // PAGETEXT_TEST_INPUT_H_
