#include "word_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WordTable, InternsEachWordOnce) {
  for (const unsigned fill : {4u, 7u}) {
    page_text::word_table table(fill);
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
    EXPECT_LE(8 * words.size(), fill * table.slot_count());
  }
}

// Words of every length up to 40, NUL and high bytes among them: the key
// from whole masked loads equals the key from the word's bytes alone.
TEST(WordTable, PaddedKeysEqualPlainKeys) {
  std::string buffer(64, '\xff');
  for (std::size_t n = 1; n <= 40; ++n) {
    for (std::size_t i = 0; i < n; ++i) buffer[i] = static_cast<char>((i * 37 + n) % 256);
    const std::string_view word(buffer.data(), n);
    const page_text::word_key padded = page_text::key_of_padded(word);
    const page_text::word_key plain = page_text::key_of(word);
    EXPECT_TRUE(padded == plain) << n;
    EXPECT_EQ(plain.hash(), page_text::hash_word(word)) << n;
    // The heads give back the word's first sixteen bytes.
    char head[16];
    plain.copy_head(head);
    std::string expected(word.substr(0, 16));
    expected.resize(16, '\0');
    EXPECT_EQ(std::string(head, 16), expected) << n;
  }
}

// A word's mark belongs to the table's user; it starts at 0, and the mark
// found again is the same word's while the table grows.
TEST(WordTable, MarksKeepTheirWordAcrossGrowth) {
  page_text::word_table table;
  for (int i = 0; i < 3000; ++i) {
    const std::string word = std::to_string(i) + "w";
    const page_text::marked_word added = table.intern(word, page_text::key_of(word));
    EXPECT_EQ(added.id, static_cast<std::uint32_t>(i));
    EXPECT_EQ(added.mark, 0u);
    added.mark = 7;
    const page_text::marked_word found = table.intern(word, page_text::key_of(word));
    EXPECT_EQ(found.id, added.id);
    EXPECT_EQ(found.mark, 7u);
  }
}

}  // namespace
