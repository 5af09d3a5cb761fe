// Test input: an open file descriptor that reads given bytes, for the unit
// tests of both programs.
#ifndef PAGETEXT_TEST_INPUT_H_
#define PAGETEXT_TEST_INPUT_H_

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

}  // namespace page_text::testing

#endif  // PAGETEXT_TEST_INPUT_H_
