// Word counting: how often every word occurs on every page and in the whole
// document.
#ifndef TERMSIFT_WORD_COUNTS_H_
#define TERMSIFT_WORD_COUNTS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "page_scan.h"
#include "page_store.h"
#include "word_rules.h"
#include "word_table.h"

namespace termsift {

using page_text::word_id;

// Ids 0 .. first_plain_word - 1 of `counted_text::words` are reserved: 0 is
// the pseudo-word "STOPWORD", under which every stop word is counted, and
// the ids after it are the stop words themselves, which are never counted
// under their own ids: 1 .. 10 for the ten built-in stop words, so that
// first_plain_word is kFirstPlainWord unless --stop-words gives others.
inline constexpr word_id kStopWordId = 0;
inline constexpr word_id kFirstPlainWord = 11;

// Weighted counts need more than 64 bits in the worst case: a page weight
// and a count can each pass 2^32.
__extension__ typedef unsigned __int128 weight_t;

// Everything the counting pass learns about a document.
struct counted_text {
  page_text::word_table words;  // every counted word, and the stop words
  word_id first_plain_word = kFirstPlainWord;
  page_store pages;
  // By word id, 0 for unused ids: how often each word occurs in the whole
  // document, and its weighted count there.
  std::vector<std::uint64_t> document_counts;
  std::vector<weight_t> document_weights;
  // When the keyword selection ran alongside the counting: its window size,
  // and by word id the most weight that any window of that size held. Else
  // 0 and empty.
  std::uint64_t window_size = 0;
  std::vector<weight_t> best_window_weights;
};

// An empty `counted_text`: the reserved ids in place, nothing counted.
counted_text make_counted_text();

// make_counted_text with `stop_words` (tokens, each once) in place of the
// ten built-in stop words.
counted_text make_counted_text(const std::vector<std::string>& stop_words);

// The number of distinct words counted in the document, "STOPWORD" among them.
std::uint64_t distinct_word_count(const counted_text& text);

// Lets go of what only the keyword selection needs: the stored pages and
// the document and window weights. The words and their document counts
// stay for the reports.
void release_selection_data(counted_text& text);

struct count_options {
  // When not -1, every block read is also written here, so that input that
  // cannot be read twice (a pipe) can be read again from the copy.
  int copy_fd = -1;
  // The input is read in blocks of this many bytes (tests use small ones).
  std::size_t block_size = page_text::kBlockSize;
  // When not 0, the windows of this many pages are weighed while the pages
  // are counted, as the keyword selection weighs them, so that it need not
  // read the pages again.
  std::uint64_t window_size = 0;
  // The pages that have left the window are let go once the document has
  // this many distinct words: the caller knows by then that no selection
  // with another window size follows. Until then, and always when
  // `window_size` is 0, every page is kept.
  std::uint64_t final_at_distinct_words = 0;
  // The word rules of the page text; the byte rules when null.
  const page_text::word_rules* rules = nullptr;
  // The input's first bytes when they were read from `fd` already (input
  // that cannot be repositioned, looked at to tell a PDF from page text);
  // they are counted, and copied, first.
  std::string_view lead{};
};

struct count_result {
  page_text::read_status read = page_text::read_status::ok;
  bool copy_failed = false;       // a block could not be written to the copy
  bool pages_unreadable = false;  // stored pages could not be read back
};

// Reads `fd` to its end and counts every countable token of every page into
// `text`, which must come from make_counted_text().
count_result count_page_words(int fd, counted_text& text, const count_options& options = {});

}  // namespace termsift

#endif  // TERMSIFT_WORD_COUNTS_H_
