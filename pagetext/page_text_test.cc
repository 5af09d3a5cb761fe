#include "page_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "page_scan.h"
#include "test_input.h"
#include "word_table.h"

namespace {

using page_text::is_letter;
using page_text::is_white_space;

TEST(PageText, ByteClassesMatchTheCLocale) {
  std::setlocale(LC_ALL, "C");
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    EXPECT_EQ(is_white_space(b), std::isspace(c) != 0) << c;
    EXPECT_EQ(is_letter(b), std::isalpha(c) != 0) << c;
    EXPECT_EQ(page_text::to_lower(b), static_cast<unsigned char>(std::tolower(c))) << c;
  }
}

TEST(PageText, WordTokenCutsNonLettersAtBothEnds) {
  struct Case {
    std::string raw;
    std::string token;
  };
  const Case cases[] = {
      {"(Hello),", "hello"},
      {"don't", "don't"},
      {"e-mail", "e-mail"},
      {"ALPHA-7", "alpha"},
      {"3D", "d"},
      {"x86", "x"},
      {"...", ""},
      {"1999", ""},
      {"", ""},
      {"caf\xE9", "caf"},
      {"na\xEFve", "na\xEFve"},
      {"\xC3\x89T\xC3\x89", "t"},
      {"STOPWORD", "stopword"},
      {"[A-Z]", "a-z"},
  };
  for (const Case& c : cases) {
    std::string raw = c.raw;
    EXPECT_EQ(page_text::lower_word_token(raw.data(), raw.size()), c.token) << c.raw;
  }
}

TEST(PageText, StopWordsAreExactlyTheTen) {
  for (const char* w : {"the", "of", "and", "to", "in", "that", "is", "was", "for", "with"}) {
    EXPECT_TRUE(page_text::is_stop_word(w)) << w;
  }
  for (const char* w : {"within", "an", "on", "it", "be", "a", "i", "The", "thee", "", "withs"}) {
    EXPECT_FALSE(page_text::is_stop_word(w)) << w;
  }
}

// Records what the scanner reports: tokens, with "|" for each formfeed.
template <bool kEvery>
struct RecordingSink {
  static constexpr bool kEveryWord = kEvery;
  std::vector<std::string> events;
  void on_word(std::string_view token) {
    events.emplace_back(token);
    // The padding after every token lets its heads be loaded whole.
    if (!token.empty()) {
      const page_text::detail::word_key padded = page_text::detail::key_of_padded(token);
      const page_text::detail::word_key plain = page_text::detail::key_of(token);
      EXPECT_TRUE(padded.head == plain.head && padded.head2 == plain.head2 &&
                  padded.hash == plain.hash && padded.tag == plain.tag)
          << token;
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

TEST(WordTable, InternsEachWordOnce) {
  for (const unsigned fill : {4u, 7u}) {
    page_text::word_table table;
    table.max_fill_eighths = fill;
    std::vector<std::string> words;
    for (int i = 0; i < 5000; ++i) words.push_back(std::to_string(i * 7919) + "w");
    words.push_back("");
    words.push_back("a-much-longer-word-than-sixteen-bytes");
    for (std::size_t i = 0; i < words.size(); ++i) {
      EXPECT_EQ(page_text::intern_word(table, words[i]), i);
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
      EXPECT_EQ(page_text::intern_word(table, words[i]), i);
      EXPECT_EQ(page_text::find_word(table, words[i]), i);
      EXPECT_EQ(page_text::word_text(table, static_cast<page_text::word_id>(i)), words[i]);
    }
    EXPECT_EQ(page_text::find_word(table, "absent"), page_text::kNoWord);
    EXPECT_EQ(page_text::word_count(table), words.size());
    EXPECT_LE(8 * words.size(), fill * table.slots.size());
  }
}

// Words of every length up to 40, NUL and high bytes among them: the key
// from whole masked loads equals the key from the word's bytes alone.
TEST(WordTable, PaddedKeysEqualPlainKeys) {
  std::string buffer(64, '\xff');
  for (std::size_t n = 1; n <= 40; ++n) {
    for (std::size_t i = 0; i < n; ++i) buffer[i] = static_cast<char>((i * 37 + n) % 256);
    const std::string_view word(buffer.data(), n);
    const page_text::detail::word_key padded = page_text::detail::key_of_padded(word);
    const page_text::detail::word_key plain = page_text::detail::key_of(word);
    EXPECT_EQ(padded.head, plain.head) << n;
    EXPECT_EQ(padded.head2, plain.head2) << n;
    EXPECT_EQ(padded.hash, plain.hash) << n;
    EXPECT_EQ(padded.tag, plain.tag) << n;
    EXPECT_EQ(plain.hash, page_text::hash_word(word)) << n;
  }
}

// A slot's mark belongs to the table's user; it starts at 0, and the slot
// found again is the same word's while the table grows.
TEST(WordTable, SlotsKeepTheirWordAcrossGrowth) {
  page_text::word_table table;
  for (int i = 0; i < 3000; ++i) {
    const std::string word = "w" + std::to_string(i);
    page_text::word_slot& slot =
        page_text::intern_slot(table, word, page_text::detail::key_of(word));
    EXPECT_EQ(slot.id_plus_1, static_cast<std::uint32_t>(i) + 1);
    EXPECT_EQ(slot.mark, 0u);
    slot.mark = 7;
    EXPECT_EQ(page_text::intern_slot(table, word, page_text::detail::key_of(word)).mark, 7u);
  }
}

}  // namespace
