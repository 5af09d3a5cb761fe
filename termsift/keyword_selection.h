// Keyword selection by page window.
//
// A keyword is a word that occurs at least three times in the document and
// of whose weighted occurrences some window of `window_size` consecutive
// pages holds more than 65 %. An occurrence weighs as much as its page has
// stop words, so the weighted count of word w over a set of pages is the sum
// of (page weight x count of w on the page).
#ifndef TERMSIFT_KEYWORD_SELECTION_H_
#define TERMSIFT_KEYWORD_SELECTION_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "word_counts.h"

namespace termsift {

// Document count -> the keywords with that count, in byte order.
using keywords_by_count = std::map<std::uint64_t, std::set<std::string>>;
using keyword_set = std::set<std::string>;

// True when a window weight `a` out of a document weight `b` is a share of
// more than 65 %: 20a > 13b, exactly, so a share of exactly 0.65 fails and
// b = 0 always fails. No overflow: a <= b <= (number of tokens)^2 < 2^122.
inline bool passes_share_test(weight_t a, weight_t b) { return 20 * a > 13 * b; }

// True when the window size asked for, `requested` as parsed, can be used
// for `text`: it is at least 1 and not greater than the number of distinct
// words counted. Any other value is replaced by 2.
bool window_size_valid(std::int32_t requested, const counted_text& text);

// The counting options that weigh the windows while the pages are counted,
// for the window size that will be in effect when `requested` is asked
// for, so that the selection need not read the pages again; see the
// definition for when the pages behind the window can be let go.
count_options weighing_options(std::int32_t requested);

// Adds the weighted counts of pages first_page .. first_page + page_count - 1
// of `pages` into `target`, indexed by word id and at least as long as the
// word table; nothing is cleared. A run that reaches past the last page adds
// nothing and writes "error: fill_window overrun" to standard error. False
// when the stored pages could not be read back.
bool fill_window(const page_store& pages, std::vector<weight_t>& target, std::uint64_t first_page,
                 std::uint64_t page_count);

// Selects the keywords of `text` for windows of `window_size` pages (at
// least 1; larger than the page count selects nothing) and adds them to
// `by_count`, under their document counts, and to `keywords`.
//
// Every window of the document is tested, but each in time proportional to
// the pages that enter and leave it: see the definition for why that finds
// exactly the words that some window selects. False when the stored pages
// could not be read back; nothing is added then.
bool select_keywords(const counted_text& text, std::uint64_t window_size,
                     keywords_by_count& by_count, keyword_set& keywords);

// select_keywords in steps, so that the page counts can be let go before
// the keywords are copied out, and only into the containers that are
// needed: the ids of the selected words, in byte order of the words,
// appended to `chosen` (false when the stored pages could not be read back),
// and their words added to either container.
bool choose_keywords(const counted_text& text, std::uint64_t window_size,
                     std::vector<word_id>& chosen);
void add_keywords_by_count(const counted_text& text, const std::vector<word_id>& chosen,
                           keywords_by_count& by_count);
void add_keyword_set(const counted_text& text, const std::vector<word_id>& chosen,
                     keyword_set& keywords);

}  // namespace termsift

#endif  // TERMSIFT_KEYWORD_SELECTION_H_
