// Test input: an open file descriptor that reads given bytes, for the unit
// tests of both programs.
#ifndef TERMSIFT_TEST_INPUT_H_
#define TERMSIFT_TEST_INPUT_H_

#include <cstdio>
#include <string_view>

namespace page_text::testing {

// An anonymous temporary file holding `text`, positioned at its start;
// removed when closed.
struct test_input {
  std::FILE* file;

  explicit test_input(std::string_view text) : file(std::tmpfile()) {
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

#endif  // TERMSIFT_TEST_INPUT_H_
