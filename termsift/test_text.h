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

inline counted_text count_text(const std::string& text) {
  counted_text counted = make_counted_text();
  const page_text::testing::test_input input(text);
  count_page_words(input.fd(), counted);
  return counted;
}

// The page maps, one per page, empty pages included.
inline std::vector<word_map> page_maps(const counted_text& text) {
  std::vector<word_map> maps(text.pages.page_count);
  for (const counted_page& page : text.pages.pages) {
    for (const page_entry& e : page_entries(text.pages, page)) {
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
