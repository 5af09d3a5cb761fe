#include "page_scan.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "page_text.h"
#include "test_input.h"
#include "word_table.h"

namespace {

// Records what the scanner reports: tokens, with "|" for each formfeed.
template <bool kEvery>
struct RecordingSink {
  static constexpr bool kEveryWord = kEvery;
  std::vector<std::string> events;
  void on_word(std::string_view token) {
    events.emplace_back(token);
    // The padding after every token lets its heads be loaded whole.
    if (!token.empty()) {
      EXPECT_TRUE(page_text::key_of_padded(token) == page_text::key_of(token)) << token;
    }
  }
  void on_formfeed() { events.emplace_back("|"); }
};

template <bool kEvery>
std::vector<std::string> scan(const std::string& text, std::size_t block_size) {
  const page_text::testing::test_input input(text);
  RecordingSink<kEvery> sink;
  EXPECT_EQ(page_text::scan_page_text(input.fd(), sink, block_size), page_text::read_status::ok);
  return sink.events;
}

using Events = std::vector<std::string>;

// Every case is scanned with every small block size, so that each block end
// falls inside a word, on a white-space byte and between CR and LF.
TEST(PageScan, SkipsEmptyWordsWhenCounting) {
  struct Case {
    std::string text;
    Events events;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"abc", {"abc"}},
      {"  Abc  dEF\n", {"abc", "def"}},
      {"abc\fdef", {"abc", "|", "def"}},
      {"\f\fx\f", {"|", "|", "x", "|"}},
      {"(Alpha),\r\n--  Beta.", {"alpha", "", "beta"}},
      {"long-word-across-blocks end", {"long-word-across-blocks", "end"}},
      {"sixteen-byte-wor seventeen-byte-wo", {"sixteen-byte-wor", "seventeen-byte-wo"}},
  };
  for (const Case& c : cases) {
    for (std::size_t block = 1; block <= 9; ++block) {
      EXPECT_EQ(scan<false>(c.text, block), c.events) << c.text << " block " << block;
    }
  }
}

// The counting scan against a plain one, byte by byte, on random text of
// letters, white space, formfeeds, punctuation, NUL and high bytes, read in
// blocks of many sizes: words running over 64-byte groups and blocks, words
// ending exactly at a block end, runs of white space across both.
TEST(PageScan, CountingScanAgreesWithAPlainOne) {
  const std::string alphabet = std::string("aZq-.,( \t\n\r\f\v") + '\0' + "\x80\xff";
  std::mt19937 random(2024);
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const std::size_t size = random() % 400;
    for (std::size_t i = 0; i < size; ++i) {
      // Long stretches of letters or of blanks now and then.
      const char c = alphabet[random() % alphabet.size()];
      text.append(random() % 16 == 0 ? 1 + random() % 90 : 1, c);
    }
    Events expected;
    std::string raw;
    auto finish = [&] {
      if (raw.empty()) return;
      expected.emplace_back(page_text::lower_word_token(raw.data(), raw.size()));
      raw.clear();
    };
    for (const char c : text) {
      if (page_text::is_white_space(static_cast<unsigned char>(c))) {
        finish();
        if (c == '\f') expected.emplace_back("|");
      } else {
        raw += c;
      }
    }
    finish();
    for (const std::size_t block : {1u, 2u, 3u, 7u, 63u, 64u, 65u, 127u, 128u, 129u, 256u, 4096u}) {
      ASSERT_EQ(scan<false>(text, block), expected) << "round " << round << " block " << block;
    }
  }
}

TEST(PageScan, ReportsEveryWordAndFoldsCrLf) {
  struct Case {
    std::string text;
    Events events;
  };
  const std::vector<Case> cases = {
      {"", {""}},
      {"abc", {"abc"}},
      {"abc ", {"abc", ""}},
      {"a  b", {"a", "", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r", {"a", ""}},
      {"page\flabels", {"page", "|", "labels"}},
      {"page\n\flabels", {"page", "", "|", "labels"}},
      {"x - y", {"x", "", "y"}},
  };
  for (const Case& c : cases) {
    for (std::size_t block = 1; block <= 9; ++block) {
      EXPECT_EQ(scan<true>(c.text, block), c.events) << c.text << " block " << block;
    }
  }
}

TEST(PageScan, DirectoryIsUnreadable) {
  const int fd = ::open(".", O_RDONLY);
  ASSERT_GE(fd, 0);
  RecordingSink<true> sink;
  EXPECT_EQ(page_text::scan_page_text(fd, sink), page_text::read_status::unreadable);
  EXPECT_TRUE(sink.events.empty());
  ::close(fd);
}

}  // namespace
