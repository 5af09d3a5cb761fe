/*
 * Runs a table of words through both s_stem overloads and back through append_plural_form, so that
 * the stem, the form and the rebuilt word are checked against each other.
 */
#include "plural_stem.h"

#include <gtest/gtest.h>

#include <string>

namespace page_text {
namespace {

TEST(PluralStem, TakesTheFirstRuleThatFits) {
  struct example {
    const char* word;
    const char* stem;
    plural_form form;
  };
  // The rules look at endings alone, with no dictionary: "series" becomes "sery", which still
  // leads back to "series".
  const example cases[] = {
      {"entries", "entry", plural_form::y_to_ies},
      {"series", "sery", plural_form::y_to_ies},
      {"freies", "freie", plural_form::add_s},  // "eies": not the rule of "ies"
      {"aies", "aie", plural_form::add_s},
      {"eies", "eie", plural_form::add_s},
      {"boxes", "boxe", plural_form::add_s},
      {"files", "file", plural_form::add_s},
      {"trees", "tree", plural_form::add_s},
      {"heroes", "heroe", plural_form::add_s},
      {"toes", "toe", plural_form::add_s},
      {"caches", "cache", plural_form::add_s},
      {"sentences", "sentence", plural_form::add_s},
      {"cats", "cat", plural_form::add_s},
      {"status", "status", plural_form::same},
      {"virus", "virus", plural_form::same},
      {"class", "class", plural_form::same},
      {"ies", "ies", plural_form::same},  // three bytes or fewer stay
      {"gas", "gas", plural_form::same},
      {"s", "s", plural_form::same},
      {"file", "file", plural_form::same},
      {"entry", "entry", plural_form::same},
  };
  for (const example& c : cases) {
    // Declared outside the calls because the returned stem may be a view of it, as for "entries".
    std::string buffer;
    plural_form form;
    EXPECT_EQ(s_stem(c.word, buffer, form), c.stem) << c.word;
    EXPECT_EQ(form, c.form) << c.word;
    std::string other;
    EXPECT_EQ(s_stem(c.word, other), c.stem) << c.word;
    std::string back;
    // This overload gives no form, so the one set by the first call is used; `back` starts empty
    // because the word is appended.
    append_plural_form(back, s_stem(c.word, buffer), form);
    EXPECT_EQ(back, c.word) << "the form makes the word again: " << c.word;
  }
}

}  // namespace
}  // namespace page_text
