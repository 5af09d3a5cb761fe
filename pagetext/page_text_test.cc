/*
 * Checks the byte rules for page text against the C library and tables of examples: character
 * classes, the trimming of words to tokens, and stop words.
 */
#include "page_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>

namespace {

using page_text::is_letter;
using page_text::is_white_space;

TEST(PageText, ByteClassesMatchTheCLocale) {
  // The C library's answers depend on the locale; in "C" no byte from 0x80 up is a letter.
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
  // Bytes from 0x80 up count as non-letters: cut at an end ("caf\xE9" gives "caf"), kept between
  // letters ("na\xEFve").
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
  // Near misses: matching is exact and case-sensitive, so "The" fails.
  for (const char* w : {"within", "an", "on", "it", "be", "a", "i", "The", "thee", "", "withs"}) {
    EXPECT_FALSE(page_text::is_stop_word(w)) << w;
  }
}

}  // namespace
