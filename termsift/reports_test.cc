/*
 * Checks the report writers against exact expected bytes, printed to a temporary stream and read
 * back as a string. The reading-order line is produced in two ways, by scanning an input
 * descriptor and from the word ids of an already counted text. Without repeats, both must give the
 * same line.
 */
#include "reports.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "test_text.h"

namespace termsift {
namespace {

// What a report writes to a stdio stream.
template <class Write>
std::string written(Write write) {
  std::FILE* out = std::tmpfile();
  write(out);
  std::fflush(out);
  std::rewind(out);
  // At most 65536 bytes are read back, so a longer report would be compared cut short.
  std::string text(1 << 16, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), out));
  std::fclose(out);
  return text;
}

// Given out of order on purpose of the checks: the expected text has 12 before 7 and alpha before
// beta.
const keywords_by_count kSample = {{7, {"beta", "alpha"}}, {12, {"gamma"}}};

TEST(Reports, KeywordsOnlyListsHighestCountFirst) {
  EXPECT_EQ(written([](std::FILE* out) { print_keywords_only(out, kSample); }),
            "#keywords_only\ngamma\nalpha\nbeta\n\n");
  EXPECT_EQ(written([](std::FILE* out) { print_keywords_only(out, {}); }), "#keywords_only\n\n");
}

TEST(Reports, FrequencyEndsEveryCountLineInASpace) {
  EXPECT_EQ(written([](std::FILE* out) { print_frequency(out, kSample); }),
            "#frequency (keyword frequency)\n12 gamma \n7 alpha beta \n\n");
  // Upper-case bytes sort before lower-case ones, so STOPWORD comes ahead of alpha.
  const keywords_by_count with_stop_word = {{5, {"alpha", "STOPWORD"}}};
  EXPECT_EQ(written([&](std::FILE* out) { print_frequency(out, with_stop_word); }),
            "#frequency (keyword frequency)\n5 STOPWORD alpha \n\n");
}

TEST(Reports, ReadingOrder) {
  struct Case {
    std::string text;
    keyword_set keywords;
    std::string once;
    std::string repeated;
  };
  // In the first case beta is no keyword, so the second alpha still equals the keyword written
  // last and is dropped; after gamma, alpha is written again, once for the two that follow.
  const std::vector<Case> cases = {
      {"Alpha beta alpha (gamma), alpha alpha.",
       {"alpha", "gamma"},
       "alpha gamma",
       "alpha gamma alpha"},
      {"(Alpha), x", {"alpha"}, "alpha", "alpha"},
      {"alpha-gamma alpha,gamma", {"alpha", "gamma"}, "", ""},
      {"alp\fha gam\nma", {"alpha", "gamma"}, "", ""},
      {"gamma\falpha\fgamma\fgamma", {"alpha", "gamma"}, "gamma alpha", "gamma alpha gamma"},
      {"the STOPWORD stopword", {"STOPWORD"}, "", ""},
      {"text without keywords", {}, "", ""},
      {"ends in alpha", {"alpha"}, "alpha", "alpha"},
  };
  for (const Case& c : cases) {
    for (const bool repeat : {false, true}) {
      // Scanning reads the descriptor to its end, so each pass needs an input of its own.
      const page_text::testing::test_input input(c.text);
      const std::string line = written([&](std::FILE* out) {
        EXPECT_EQ(print_reading_order(input.fd(), out, c.keywords, repeat),
                  page_text::read_status::ok);
      });
      EXPECT_EQ(line, repeat ? c.repeated : c.once) << c.text << (repeat ? " (repeat)" : "");
    }
    // Without repeats the line follows from the counts alone.
    const counted_text counted = testing::count_text(c.text);
    EXPECT_EQ(written([&](std::FILE* out) { print_reading_order_once(out, counted, c.keywords); }),
              c.once)
        << c.text << " (from the counts)";
  }
}

// On a longer text with many keywords, the line from the counts equals the
// line from a second reading, whichever keywords are chosen.
TEST(Reports, ReadingOrderFromTheCountsEqualsASecondReading) {
  std::string text;
  keyword_set keywords;
  for (int i = 0; i < 3000; ++i) {
    // 613 is prime and does not divide 7919, so the numbers run through all 613 values before
    // repeating: i = 0 and i = 613 both give w0x.
    std::string word = std::to_string((i * 7919) % 613);
    word.insert(word.begin(), 'w');
    word.push_back('x');
    if (i % 5 == 0) text += '(';
    text += word;
    text += i % 11 == 0 ? ".\f" : i % 3 ? " " : "\r\n";
    if (i % 4 == 0) keywords.insert(word);
  }
  // A keyword that the text lacks must be skipped by both ways.
  keywords.insert("absent");
  const counted_text counted = testing::count_text(text);
  const page_text::testing::test_input input(text);
  const std::string reread = written([&](std::FILE* out) {
    EXPECT_EQ(print_reading_order(input.fd(), out, keywords, false), page_text::read_status::ok);
  });
  // Two empty lines would also be equal and prove nothing.
  EXPECT_FALSE(reread.empty());
  EXPECT_EQ(written([&](std::FILE* out) { print_reading_order_once(out, counted, keywords); }),
            reread);
}

}  // namespace
}  // namespace termsift
