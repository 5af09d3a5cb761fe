// The checks that both termsift fuzz targets make: the window size a
// selector byte chooses, and the counts against a plain counter.
#ifndef FUZZ_TERMSIFT_CHECKS_H_
#define FUZZ_TERMSIFT_CHECKS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "keyword_selection.h"
#include "plain_rules.h"
#include "word_counts.h"

namespace fuzz {

using termsift::counted_text;

// The window size for selector byte `b` and a document of `pages` pages:
// mostly small windows, sometimes one spread over the whole range (for short
// documents, where the plain selection stays cheap), sometimes one close to
// or beyond the page count.
inline std::uint64_t window_size(unsigned char b, std::uint64_t pages) {
  if (b < 160) return 1 + b % 20;
  if (b < 224) {
    if (pages > 2000) return 1 + b % 20;
    return 1 + (std::uint64_t{b} - 160) * (pages + 1) / 63;
  }
  const std::uint64_t below = std::uint64_t{b} - 224;  // 0 .. 31
  return pages + 1 > below ? pages + 1 - below : 1;
}

inline std::string word_of(const counted_text& counted, page_text::word_id id) {
  return std::string(page_text::word_text(counted.words, id));
}

// Compares the library's counts with the plain ones.
inline void check_counts(const counted_text& counted, const plain::word_counts& expected) {
  const termsift::page_store& pages = counted.pages;
  FUZZ_CHECK(pages.page_count() == expected.pages.size());
  std::vector<termsift::weight_t> weights(counted.document_counts.size());
  FUZZ_CHECK(termsift::fill_window(pages, weights, 0, pages.page_count()));
  FUZZ_CHECK(weights == counted.document_weights);
  const std::size_t ids = counted.document_counts.size();
  FUZZ_CHECK(ids == page_text::word_count(counted.words));

  std::vector<std::uint64_t> page_sums(ids, 0);
  std::uint64_t next_index = 0;
  termsift::page_reader reader(pages);
  for (termsift::counted_page page; reader.next(page);) {
    FUZZ_CHECK(page.index >= next_index && page.index < pages.page_count());
    for (; next_index < page.index; ++next_index) FUZZ_CHECK(expected.pages[next_index].empty());
    ++next_index;
    FUZZ_CHECK(!page.entries.empty());
    plain::count_map on_page;
    std::uint64_t stop_words = 0;
    for (const termsift::page_entry& e : page.entries) {
      FUZZ_CHECK(e.word < ids);
      FUZZ_CHECK(e.word == termsift::kStopWordId || e.word >= termsift::kFirstPlainWord);
      FUZZ_CHECK(e.count > 0);
      on_page[word_of(counted, e.word)] += e.count;
      page_sums[e.word] += e.count;
      if (e.word == termsift::kStopWordId) stop_words += e.count;
    }
    FUZZ_CHECK(page.weight == stop_words);
    FUZZ_CHECK(on_page == expected.pages[page.index]);
  }
  for (; next_index < pages.page_count(); ++next_index)
    FUZZ_CHECK(expected.pages[next_index].empty());

  plain::count_map document;
  for (page_text::word_id id = 0; id < ids; ++id) {
    const std::uint64_t count = counted.document_counts[id];
    // Every document count is the sum of the word's page counts.
    FUZZ_CHECK(count == page_sums[id]);
    if (id > termsift::kStopWordId && id < termsift::kFirstPlainWord) {
      FUZZ_CHECK(count == 0);
    } else if (id >= termsift::kFirstPlainWord) {
      FUZZ_CHECK(count > 0);
    }
    if (count > 0) document[word_of(counted, id)] = count;
  }
  FUZZ_CHECK(document == expected.document);
  FUZZ_CHECK(termsift::distinct_word_count(counted) == expected.document.size());
}

}  // namespace fuzz

#endif  // FUZZ_TERMSIFT_CHECKS_H_
