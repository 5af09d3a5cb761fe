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

namespace occurrence_mark {
inline constexpr std::uint8_t kHeading = 1;  // on a heading line
inline constexpr std::uint8_t kText = 2;     // on another line
inline constexpr unsigned kRankShift = 2;    // the line rank, in the bits above
inline constexpr std::uint8_t kLineRankMax = 7;
inline constexpr std::uint8_t kNone = kLineRankMax << kRankShift;  // nothing known

inline std::uint8_t line_rank(std::uint8_t marks) {
  return static_cast<std::uint8_t>(marks >> kRankShift);
}
}  // namespace occurrence_mark

struct page_occurrences {
  std::string closed;        // the counts of the pages before the last, as varints
  std::string closed_marks;  // their marks, a byte each
  std::uint32_t last = 0;    // the count of the last page; 0 before the first
  std::uint8_t last_marks = occurrence_mark::kNone;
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
  if (counts.last != 0) {
    append_occurrence_count(counts.closed, counts.last);
    counts.closed_marks.push_back(static_cast<char>(counts.last_marks));
    counts.last_marks = occurrence_mark::kNone;
  }
  counts.last = 1;
}

// Marks an occurrence on the last page of `counts`: on a heading line or
// not, after `rank` lines with words on its page.
inline void mark_occurrence(page_occurrences& counts, bool heading, std::uint32_t rank) {
  namespace m = occurrence_mark;
  const std::uint8_t old_rank = m::line_rank(counts.last_marks);
  const std::uint8_t new_rank = rank < old_rank ? static_cast<std::uint8_t>(rank) : old_rank;
  counts.last_marks =
      static_cast<std::uint8_t>((counts.last_marks & (m::kHeading | m::kText)) |
                                (heading ? m::kHeading : m::kText) | (new_rank << m::kRankShift));
}

// The counts of `counts`, one per page, in page order.
std::vector<std::uint32_t> occurrence_counts(const page_occurrences& counts);

// The marks of `counts`, one per page, in page order.
std::vector<std::uint8_t> occurrence_marks(const page_occurrences& counts);

}  // namespace leafcite

#endif  // LEAFCITE_INDEX_PAGE_OCCURRENCES_H_
