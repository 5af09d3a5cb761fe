// Keyword selection by page window.
//
// A keyword is a word that occurs at least three times in the document and
// of whose weighted occurrences some window of `window_size` consecutive
// pages holds more than 65 %. An occurrence weighs as much as its page has
// stop words, so the weighted count of word w over a set of pages is the sum
// of (page weight x count of w on the page).
#ifndef TERMSIFT_KEYWORD_SELECTION_H_
#define TERMSIFT_KEYWORD_SELECTION_H_

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "large_allocator.h"
#include "page_store.h"
#include "word_counts.h"

namespace termsift {

// Document count -> the keywords with that count, in byte order.
using keywords_by_count = std::map<std::uint64_t, std::set<std::string>>;
using keyword_set = std::set<std::string>;

// True when a window weight `a` out of a document weight `b` is a share of
// more than 65 %: 20a > 13b, exactly, so a share of exactly 0.65 fails and
// b = 0 always fails. No overflow: a <= b <= (number of tokens)^2 < 2^122.
inline bool passes_share_test(weight_t a, weight_t b) { return 20 * a > 13 * b; }

// What the window weigher keeps of each word, in one cache line, so that a
// page entering the window touches one line for each of its words: how
// often the word occurs in the pages entered and its weight there, its
// weight in the current window, and the most weight any window has held.
struct alignas(64) word_weights {
  std::uint64_t count = 0;
  weight_t document = 0;
  weight_t window = 0;
  weight_t best = 0;
};

// The weighing of every window of `window_size` consecutive pages, one pass
// over the pages in order: a page enters the window that ends at it, the
// pages it no longer holds leave, and the best weight of each word on the
// entering page is brought up to date. The first window, pages 0 ..
// window_size - 1, sets the best weight of every word once it is whole.
// The counting feeds it each page as the page ends, taking the leaving
// pages off the front of the page store; a later selection replays the
// stored pages into it.
//
// Why only the words of the page that enters a window can set a new best:
// let window j hold the most weight of word w, and let q be the last page of
// window j on which w occurs. If q is among the first window_size pages, the
// first window holds pages j .. q too, and so at least the same weight of
// w. Otherwise the window that ends at q starts at or before j, holds pages
// j .. q, and so at least the weight of w that window j holds; it is
// weighed when q enters it, and q holds w. Weights are never negative.
//
// The weights are kept in blocks of 2 MiB that never move once whole: the
// table grows a block at a time, without the copy and the second array that
// doubling a vector needs, and it is let go block by block as it is handed
// over. Only the first block grows from a small size to a whole one.
class window_weigher {
 public:
  // Windows of `window_size` pages; 0 weighs the pages entered and no
  // window.
  explicit window_weigher(std::uint64_t window_size) : window_(window_size) {}

  // Makes room for the word ids below `words`. The first block starts
  // small and doubles up to a whole block, so that a short text does not
  // clear a whole block; the blocks after it are whole from the start.
  void cover(std::size_t words) {
    if (words == 0) return;
    if (blocks_.empty()) blocks_.emplace_back(kFirstBlockWords);
    if (blocks_.size() == 1 && blocks_[0].size() < words) {
      blocks_[0].resize(std::min(kBlockWords, std::bit_ceil(words)));
    }
    while (blocks_.size() * kBlockWords < words) blocks_.emplace_back(kBlockWords);
  }

  // The weights of word `id` (below what cover made room for).
  word_weights& operator[](word_id id) {
    return blocks_[id >> kBlockShift][id & (kBlockWords - 1)];
  }
  const word_weights& operator[](word_id id) const {
    return blocks_[id >> kBlockShift][id & (kBlockWords - 1)];
  }

  // Page `index`, of weight `weight`, with `entries` (page_entry values)
  // enters; pages enter in index order, and a page without entries need
  // not. First the pages that the window ending at `index` no longer holds
  // leave it: `take_oldest(counted_page&)` gives the oldest page that
  // entered and has not left, or false when there is none; a page it gives
  // that is still in the window is kept for the next call.
  template <class Entries, class TakeOldest>
  void enter(std::uint64_t index, std::uint64_t weight, const Entries& entries,
             TakeOldest&& take_oldest) {
    // The weights of all the page's words are asked for first, so that their
    // fetches from memory overlap with each other and with the leaving of
    // the pages behind the window.
    for (const page_entry e : entries) __builtin_prefetch(&(*this)[e.word], 1);
    if (window_ > 0 && index >= window_) {
      if (!first_window_done_) end_first_window();
      for (;;) {
        if (!have_oldest_ && !(have_oldest_ = take_oldest(oldest_))) break;
        if (oldest_.index + window_ > index) break;
        leave(oldest_);
        have_oldest_ = false;
      }
      add<true>(weight, entries);
    } else {
      add<false>(weight, entries);
    }
  }

  // Takes the weight of `page` out of the window.
  void leave(const counted_page& page) {
    for (const page_entry e : page.entries) __builtin_prefetch(&(*this)[e.word], 1);
    for (const page_entry e : page.entries)
      (*this)[e.word].window -= weight_t{page.weight} * e.count;
  }

  // Ends the document after `page_count` pages: the first window is whole
  // when there are that many.
  void finish(std::uint64_t page_count) {
    if (window_ > 0 && page_count >= window_ && !first_window_done_) end_first_window();
  }

  // Appends the counts, document weights and, when `best` is not null, the
  // best window weights of the ids below `words`, letting go of each block
  // of the weights once it is copied.
  void hand_over(std::size_t words, std::vector<std::uint64_t>& counts,
                 std::vector<weight_t>& document, std::vector<weight_t>* best);

 private:
  static constexpr std::size_t kBlockShift = 15;  // 32,768 words of 64 bytes
  static constexpr std::size_t kBlockWords = std::size_t{1} << kBlockShift;
  static constexpr std::size_t kFirstBlockWords = 256;
  using block = std::vector<word_weights, page_text::large_allocator<word_weights>>;

  // Adds the page's weights; with `kFirstWindowDone`, also brings the best
  // window weights of its words up to date.
  template <bool kFirstWindowDone, class Entries>
  void add(std::uint64_t page_weight, const Entries& entries) {
    for (const page_entry e : entries) {
      word_weights& w = (*this)[e.word];
      const weight_t weight = weight_t{page_weight} * e.count;
      w.count += e.count;
      w.document += weight;
      w.window += weight;
      if constexpr (kFirstWindowDone) {
        if (w.window > w.best) w.best = w.window;
      }
    }
  }

  void end_first_window();

  std::uint64_t window_;
  std::vector<block> blocks_;
  bool first_window_done_ = false;
  counted_page oldest_{};  // taken to leave, but still inside the window
  bool have_oldest_ = false;
};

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
// Every window of the document is weighed, each in time proportional to
// the pages that enter and leave it (window_weigher): by the counting, when
// it weighed windows of this size, or else from the stored pages. False
// when the stored pages could not be read back; nothing is added then.
bool select_keywords(const counted_text& text, std::uint64_t window_size,
                     keywords_by_count& by_count, keyword_set& keywords);

// select_keywords in its steps, so that the pages and weights can be let go
// before the keywords are copied out, and only into the containers that
// are needed: the ids of the selected words, in byte order of the words,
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
