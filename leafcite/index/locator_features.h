// The evidence that a page of an entry is one its index entry should cite:
// a row of numbers for each (entry, page), read by the fitted model of
// locator_model.h. The features, in the order of kLocatorFeatureNames:
//
//   share          the page's occurrences over the entry's
//   log_count      log(1 + occurrences on the page)
//   of_most        the page's occurrences over those of the entry's busiest page
//   count_rank     1 / the page's place when the pages are ordered by
//                  occurrences (ties: the earlier page first)
//   density        log of the page's occurrences per token over the mean
//                  of that over the entry's pages
//   log_pages      log(the entry's pages)
//   run            log(the length of the run of consecutive pages of the
//                  entry that holds the page)
//   run_start      the page begins a run of two pages or more
//   heading        the entry stands on a section heading of the page
//   heading_only   ... and nowhere else on it
//   top_line       it stands on the page's first line with words
//   top_lines      ... on one of the first three
//   next_top       the next page holds it in its first three lines (an
//                  index often cites the page where the index mark stands,
//                  at the foot of the page before the text)
//   first          the entry's first page
//   first_text     the entry's first page where it stands on a line that
//                  is no heading
//   any_heading    some page of the entry holds it on a heading
//   share_pages    share × log_pages
//   position       the page's place among the entry's pages, 0 to 1
//   words          log(the heading's words)
//   loose_share    the page's loose occurrences (index_entry::loose) over
//                  the entry's
//   loose_log      log(1 + loose occurrences on the page)
//   loose_most     the page's loose occurrences over the most on a page
//   gap_before     log(pages since the entry's page before, at most 50)
//   gap_after      log(pages to the entry's next page, at most 50)
//   neighbours     the occurrences on the pages right before and after,
//                  over the entry's
//   log_total      log(the entry's occurrences)
//   share_first    share × first
//   heading_pages  heading × log_pages
//   density_rank   1 / the page's place by density (ties: the earlier)
//   first_pages    first × log_pages
//   outline        (PDF) an outline title holding the entry points to the page
//   styled         (PDF) the entry is set in a code, bold or italic font there
//   larger         (PDF) the entry is set larger than the body there (a heading)
//
// Contents-like pages (contents_like) are left out of every feature: they
// are never chosen, and the first page is the first of the others.
#ifndef LEAFCITE_INDEX_LOCATOR_FEATURES_H_
#define LEAFCITE_INDEX_LOCATOR_FEATURES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "index_formats.h"
#include "page_lines.h"
#include "page_occurrences.h"
#include "term_typography.h"

namespace leafcite {

inline constexpr std::size_t kLocatorFeatures = 33;

extern const std::array<std::string_view, kLocatorFeatures> kLocatorFeatureNames;

using locator_row = std::array<double, kLocatorFeatures>;

// What the pages of the text are, beside the entries: from the scan with
// page evidence (index_scanner.h), and from a PDF the typographic counts
// of its terms (term_typography.h; nullptr for page text, or a PDF where
// nothing stands out).
struct locator_context {
  const std::vector<std::uint32_t>& page_words;
  const std::vector<page_shape>& page_shapes;
  const page_text::term_typography* typography = nullptr;
};

// True when a page reads as a table of contents: a third or more of its
// lines with words are contents lines, and at least three.
bool contents_like(const page_shape& page);

// The rows of `entry`'s pages, in page order; a contents-like page gets no
// row and is marked false in `usable` (one flag per page).
std::vector<locator_row> locator_features(const index_entry& entry, const locator_context& context,
                                          std::vector<bool>& usable);

// The same rows handed over a few at a time, feature by feature, to
// `emit(block)`, in page order; `usable` as above. The block is valid
// during the call alone. Laid out so, the rows' weighted sums run side by
// side, each adding its terms in the order of the features.
inline constexpr std::size_t kLocatorBlock = 8;
struct locator_block {
  std::size_t rows = 0;                            // of kLocatorBlock
  std::array<std::size_t, kLocatorBlock> place{};  // of each row's page in the entry
  // features[f][r]: feature f of row r; 0 in the rows beyond `rows`.
  std::array<std::array<double, kLocatorBlock>, kLocatorFeatures> features{};
};
void for_each_locator_block(const index_entry& entry, const locator_context& context,
                            std::vector<bool>& usable,
                            const std::function<void(const locator_block&)>& emit);

}  // namespace leafcite

#endif  // LEAFCITE_INDEX_LOCATOR_FEATURES_H_
