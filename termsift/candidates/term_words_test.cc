/*
 * Checks both word lists with samples that belong to them and near misses that do not.
 */
#include "term_words.h"

#include <gtest/gtest.h>

#include <string>

namespace termsift {
namespace {

TEST(TermWords, ListsHoldFunctionAndNumberWordsOnly) {
  for (const char* word : {"you", "which", "however", "can", "between", "yourselves"}) {
    EXPECT_TRUE(is_function_word(word)) << word;
  }
  // "youth" shows that a listed beginning ("you") is not enough, and "the" and "of" are stop
  // words, kept out of this list.
  for (const char* word : {"the", "of", "package", "file", "youth", ""}) {
    EXPECT_FALSE(is_function_word(word)) << word;
  }
  for (const char* word : {"one", "twelve", "ninety", "hundred", "first", "tenth"}) {
    EXPECT_TRUE(is_number_word(word)) << word;
  }
  for (const char* word : {"none", "once", "eleventh", "twentieth", "font"}) {
    EXPECT_FALSE(is_number_word(word)) << word;
  }
}

}  // namespace
}  // namespace termsift
