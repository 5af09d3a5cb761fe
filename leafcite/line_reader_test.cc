#include "line_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "test_input.h"

namespace {

using page_text::testing::test_input;

std::vector<std::string> lines_of(std::string_view text, std::size_t block_size,
                                  page_text::read_status* status = nullptr) {
  test_input input(text);
  std::vector<std::string> lines;
  const page_text::read_status s = leafcite::for_each_line(
      input.fd(), [&lines](std::string_view line) { lines.emplace_back(line); }, block_size);
  if (status != nullptr) *status = s;
  return lines;
}

TEST(LineReader, SplitsAtLineFeedsAndFoldsCrLf) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string long_line(1000, 'x');
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"\n\n", {"", ""}},
      {"a\r\nb\r\n", {"a", "b"}},
      // A carriage return that is not followed by a line feed is a byte of
      // its line, also at the very end of the input.
      {"a\rb\n", {"a\rb"}},
      {"a\r", {"a\r"}},
      {"a\r\r\n", {"a\r"}},
      {"\r\n", {""}},
      {long_line + "\r\n" + long_line, {long_line, long_line}},
  };
  // Block size 1 puts a block end between every CR and LF.
  for (std::size_t block_size :
       {std::size_t{1}, std::size_t{2}, std::size_t{3}, leafcite::kLineBlockSize}) {
    for (const Case& c : cases) {
      EXPECT_EQ(lines_of(c.text, block_size), c.lines)
          << testing::PrintToString(c.text) << " block " << block_size;
    }
  }
}

// A read error part-way ends the input like its end: the unfinished line is
// reported too, without its line end.
TEST(LineReader, ReadErrorReportsTheUnfinishedLine) {
  page_text::testing::cut_off_input input("a\r\nb");
  std::vector<std::pair<std::string, bool>> lines;
  const page_text::read_status status =
      leafcite::for_each_line(input.fd(), [&lines](std::string_view line, bool has_line_end) {
        lines.emplace_back(line, has_line_end);
      });
  EXPECT_EQ(status, page_text::read_status::read_error);
  const std::vector<std::pair<std::string, bool>> expected = {{"a", true}, {"b", false}};
  EXPECT_EQ(lines, expected);
}

TEST(LineReader, DirectoryIsUnreadable) {
  const int fd = ::open(".", O_RDONLY);
  ASSERT_GE(fd, 0);
  int calls = 0;
  EXPECT_EQ(leafcite::for_each_line(fd, [&calls](std::string_view) { ++calls; }),
            page_text::read_status::unreadable);
  EXPECT_EQ(calls, 0);
  ::close(fd);
}

}  // namespace
