/*
 * Checks which keywords a source yields by feeding byte strings through a descriptor to the list
 * reader, with and without the Unicode rules, and comparing the resulting table as a set.
 */
#include "keyword_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "test_input.h"

namespace {

using page_text::testing::test_input;

// An ordered set keeps the expectations free of the order in which the table numbers its words.
std::set<std::string> keywords_of(const leafcite::keyword_list& keywords) {
  std::set<std::string> words;
  for (page_text::word_id id = 0; id < page_text::word_count(keywords); ++id) {
    words.emplace(page_text::word_text(keywords, id));
  }
  return words;
}

TEST(KeywordList, ReadsTermsiftKeywordList) {
  test_input input(
      "#arguments - input file: book.txt - window size: 5\n"
      "#keywords_only\n"
      "labels\n"
      "STOPWORD\n"
      "page\n"
      "\n");
  leafcite::keyword_list keywords;
  EXPECT_EQ(leafcite::read_keyword_list(input.fd(), keywords), page_text::read_status::ok);
  EXPECT_EQ(keywords_of(keywords), (std::set<std::string>{"labels", "page", "stopword"}));
}

TEST(KeywordList, LinesAreTakenWholeAndLoweredOnlyInAscii) {
  struct Case {
    std::string text;
    std::set<std::string> keywords;
  };
  // In "CAF\xC9" the last byte lies outside 'A'..'Z' and stays as it is. A carriage return is kept
  // inside a line but dropped before a line feed, so "\r\n" counts as an empty line and is
  // skipped.
  const Case cases[] = {
      {"Index\nINDEX\nindex", {"index"}},
      // Only the first byte makes a comment.
      {" #note\n#note\n", {" #note"}},
      {"Page Labels\nword \n", {"page labels", "word "}},
      {"x86\n2nd\ne.g.\n", {"x86", "2nd", "e.g."}},
      {"CAF\xC9\n", {"caf\xC9"}},
      {"crlf\r\nlone\rcr\r\n", {"crlf", "lone\rcr"}},
      {"\n\r\n\n", {}},
      {"", {}},
      {"last line without end", {"last line without end"}},
  };
  for (const Case& c : cases) {
    test_input input(c.text);
    leafcite::keyword_list keywords;
    leafcite::read_keyword_list(input.fd(), keywords);
    EXPECT_EQ(keywords_of(keywords), c.keywords) << testing::PrintToString(c.text);
  }
}

// Under the Unicode rules a line is normalised as a token is, but not
// trimmed; a line that normalising leaves empty is dropped.
TEST(KeywordList, UnicodeLinesAreNormalised) {
  struct Case {
    std::string text;
    std::set<std::string> keywords;
  };
  // Both spellings in the first case fold to "strasse"; its literal is split because the "e" would
  // otherwise be read as part of the hex escape. In the second, the ligature opens to "fi", the
  // lone soft hyphen leaves nothing, and the "#" line is skipped. The third composes i and its
  // combining mark into one character and makes the curly apostrophe plain. In the last, the
  // invalid byte FF becomes U+FFFD.
  const Case cases[] = {
      {"STRASSE\nStra\xC3\x9F"
       "e\n",
       {"strasse"}},
      {"\xEF\xAC\x81le\n\xC2\xAD\n#\xC3\x89T\xC3\x89\n", {"file"}},
      {"nai\xCC\x88ve, \xE2\x80\x99x\n", {"na\xC3\xAFve, 'x"}},
      {"a\xFF\r\n", {"a\xEF\xBF\xBD"}},
  };
  for (const Case& c : cases) {
    test_input input(c.text);
    leafcite::keyword_list keywords;
    EXPECT_EQ(leafcite::read_keyword_list(input.fd(), keywords, true), page_text::read_status::ok);
    EXPECT_EQ(keywords_of(keywords), c.keywords) << c.text;
  }
}

}  // namespace
