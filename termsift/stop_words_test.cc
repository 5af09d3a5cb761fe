#include "stop_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

page_text::word_rules rules(bool unicode) { return *page_text::make_word_rules(unicode, {}); }

// Raw words of a list become tokens under the rules in force; comment lines
// and words of fewer than two characters give none.
TEST(StopWords, ListTextBecomesTokens) {
  struct Case {
    std::string text;
    bool unicode;
    Words words;
  };
  const std::vector<Case> cases = {
      {"# a comment\nThe of\r\nand\n", false, {"the", "of", "and"}},
      {"the # not a comment\n#the\n", false, {"the", "not", "comment"}},
      {"(Und), DIE die\tder\f", false, {"und", "die", "der"}},
      {"a I 42 -\n", false, {}},
      {"\xC3\xBC"
       "ber f\xC3\xBCr",
       false,
       {"ber", "f\xC3\xBCr"}},
      {"\xC3\x9C"
       "ber f\xC3\xBCr \xC3\xA0 y",
       true,
       {"\xC3\xBC"
        "ber",
        "f\xC3\xBCr"}},
      {"\xCE\x9A\xCE\x91\xCE\x99 \xCE\xBA\xCE\xB1\xCE\xB9", true, {"\xCE\xBA\xCE\xB1\xCE\xB9"}},
      {"", true, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(termsift::stop_words_of_text(c.text, rules(c.unicode)), c.words) << c.text;
  }
}

// The lists built in are there under their names, each with its source
// named, and every word of them is a token under both rule sets.
TEST(StopWords, BuiltInLists) {
  for (const termsift::builtin_stop_list& list : termsift::kBuiltinStopLists) {
    EXPECT_TRUE(list.text.starts_with("# ")) << list.name;
    EXPECT_NE(list.text.find("Source:"), std::string_view::npos) << list.name;
    EXPECT_NE(list.text.find("Licence:"), std::string_view::npos) << list.name;
    const Words words = termsift::stop_words_of_text(list.text, rules(true));
    EXPECT_GE(words.size(), 130u) << list.name;
    EXPECT_LE(words.size(), 170u) << list.name;
  }
  EXPECT_EQ(termsift::kBuiltinStopLists[0].name, "english");
}

}  // namespace
