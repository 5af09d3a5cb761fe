#include "word_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    const std::string word = std::to_string(i) + "w";
    page_text::word_slot& slot =
        page_text::intern_slot(table, word, page_text::detail::key_of(word));
    EXPECT_EQ(slot.id_plus_1, static_cast<std::uint32_t>(i) + 1);
    EXPECT_EQ(slot.mark, 0u);
    slot.mark = 7;
    EXPECT_EQ(page_text::intern_slot(table, word, page_text::detail::key_of(word)).mark, 7u);
  }
}

}  // namespace
