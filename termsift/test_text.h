// Test support for the unit tests of termsift: count a text given as a string and
// read the counts back as ordered maps.
#ifndef TERMSIFT_TEST_TEXT_H_
#define TERMSIFT_TEST_TEXT_H_

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "test_input.h"
#include "word_counts.h"

namespace termsift::testing {

using word_map = std::map<std::string, std::uint64_t>;

// Counts `text`; the page store closes its blocks at `block_bytes` and keeps
// `resident_bytes` of them in memory, the rest in its temporary file.
// `options` may ask for windows to be weighed while counting.
inline counted_text count_text(const std::string& text, std::size_t block_bytes = kStoreBlockBytes,
                               std::uint64_t resident_bytes = kResidentStoreBytes,
                               const count_options& options = {}) {
  counted_text counted = make_counted_text();
  counted.pages = page_store(block_bytes, resident_bytes);
  const page_text::testing::test_input input(text);
  count_page_words(input.fd(), counted, options);
  return counted;
}

// A stored page read back, with a copy of its entries.
struct page_copy {
  std::uint64_t index;
  std::uint64_t weight;
  std::vector<page_entry> entries;
};

inline bool operator==(const page_copy& a, const page_copy& b) {
  if (a.index != b.index || a.weight != b.weight || a.entries.size() != b.entries.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.entries.size(); ++i) {
    if (a.entries[i].word != b.entries[i].word || a.entries[i].count != b.entries[i].count) {
      return false;
    }
  }
  return true;
}

inline page_copy copy_of(const counted_page& page) {
  return {page.index, page.weight, {page.entries.begin(), page.entries.end()}};
}

inline std::vector<page_copy> stored_pages(const page_store& pages) {
  std::vector<page_copy> all;
  page_reader reader(pages);
  for (counted_page page; reader.next(page);) all.push_back(copy_of(page));
  return all;
}

// The page maps, one per page, empty pages included.
inline std::vector<word_map> page_maps(const counted_text& text) {
  std::vector<word_map> maps(text.pages.page_count());
  for (const page_copy& page : stored_pages(text.pages)) {
    for (const page_entry& e : page.entries) {
      maps[page.index][std::string(page_text::word_text(text.words, e.word))] += e.count;
    }
  }
  return maps;
}

inline word_map document_map(const counted_text& text) {
  word_map map;
  for (word_id id = 0; id < text.document_counts.size(); ++id) {
    if (text.document_counts[id] > 0) {
      map[std::string(page_text::word_text(text.words, id))] = text.document_counts[id];
    }
  }
  return map;
}

}  // namespace termsift::testing

#endif  // TERMSIFT_TEST_TEXT_H_
