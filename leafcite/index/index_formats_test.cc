/*
 * Checks idx_key and makeindex_reads against fixed tables of headings and page labels.
 */
#include "index_formats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IdxKey, QuotesForMakeindexAndTex) {
  struct Case {
    std::string heading, display, key;
  };
  // The last row mixes both kinds of escape: in the sort key only «!» is quoted, while the display
  // also gets a backslash before «$» and «&».
  const Case cases[] = {
      {"lantern", "lantern", "lantern"},
      {"latex", "LaTeX", "latex@LaTeX"},
      {"a@b!c|d\"e", "a@b!c|d\"e", "a\"@b\"!c\"|d\"\"e"},
      {"end{array", "end{array", "end\"{array@end\\{array"},
      {"c#", "C#", "c#@C\\#"},
      {"100%", "100%", "100%@100\\%"},
      {"a_b^c~d", "a_b^c~d", "a_b^c~d@a\\_b\\^{}c\\~{}d"},
      {"back\\slash", "back\\slash", "back\"\\slash@back\\textbackslash{}slash"},
      {"$&!", "$&!", "$&\"!@\\$\\&\"!"},
  };
  for (const Case& c : cases) EXPECT_EQ(leafcite::idx_key(c.heading, c.display), c.key) << c.key;
}

TEST(MakeindexReads, PageLabels) {
  for (const char* label : {"1", "257", "iv", "XIV", "A", "z", "A-1", "A-ii", "2-3-iv"}) {
    EXPECT_TRUE(leafcite::makeindex_reads(label)) << label;
  }
  // «A-» and «-1» fail on an empty field, «1a» and «AB» on a field of no single accepted kind.
  for (const char* label : {"", "ERROR", "Part A-1", "AB", "1a", "A-", "-1", "Cover", "1.2"}) {
    EXPECT_FALSE(leafcite::makeindex_reads(label)) << label;
  }
}

}  // namespace
