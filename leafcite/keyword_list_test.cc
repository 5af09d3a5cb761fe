#include "keyword_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "test_input.h"

namespace {

using page_text::testing::test_input;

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

}  // namespace
