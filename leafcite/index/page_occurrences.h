// How often an entry occurs on each of its pages, kept beside its page_list
// as the scan finds them: the count of every page but the last as a varint
// (most are 1, one byte), and the last page's count as a number until a
// later page closes it. An occurrence is what adds the page: a token of a
// class, a run of a phrase, a match of a line of several words.
#ifndef LEAFCITE_INDEX_PAGE_OCCURRENCES_H_
#define LEAFCITE_INDEX_PAGE_OCCURRENCES_H_

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "phrase_scanner.h"

namespace leafcite {

struct page_occurrences {
  std::string closed;      // the counts of the pages before the last, as varints
  std::uint32_t last = 0;  // the count of the last page; 0 before the first
};

// Appends `count` to `closed` as a varint (seven bits to a byte, the high
// bit set on every byte but the last).
void append_occurrence_count(std::string& closed, std::uint32_t count);

// Counts one occurrence on `page` of the entry whose pages are `pages`,
// before add_page adds `page` to them. A count stops at the largest 32-bit
// number rather than wrap.
inline void count_occurrence(page_occurrences& counts, const page_list& pages, page_index page) {
  if (!pages.gaps.empty() && pages.last == page) {
    if (counts.last != std::numeric_limits<std::uint32_t>::max()) ++counts.last;
    return;
  }
  if (counts.last != 0) append_occurrence_count(counts.closed, counts.last);
  counts.last = 1;
}

// The counts of `counts`, one per page, in page order.
std::vector<std::uint32_t> occurrence_counts(const page_occurrences& counts);

}  // namespace leafcite

#endif  // LEAFCITE_INDEX_PAGE_OCCURRENCES_H_
