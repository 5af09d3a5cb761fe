// Word counting: how often every word occurs on every page and in the whole
// document.
#ifndef TERMSIFT_WORD_COUNTS_H_
#define TERMSIFT_WORD_COUNTS_H_

#include <cstdint>
#include <span>
#include <vector>

#include "page_scan.h"
#include "word_table.h"

namespace termsift {

using page_text::word_id;

// Ids 0 .. kFirstPlainWord - 1 of `counted_text::words` are reserved: 0 is
// the pseudo-word "STOPWORD", under which every stop word is counted, and
// 1 .. 10 are the ten stop words themselves, which are never counted under
// their own ids.
inline constexpr word_id kStopWordId = 0;
inline constexpr word_id kFirstPlainWord = 11;

// One word of one page and how often it occurs there, in six bytes: the
// entries of a whole document are kept, and most counts are small. A page
// never holds more than one entry for a word unless its count would pass
// 65535; the count then goes on in a further entry of the same word, which
// every sum over the entries takes in its stride.
struct [[gnu::packed]] page_entry {
  word_id word;
  std::uint16_t count;
};
inline constexpr std::uint16_t kMaxEntryCount = 0xFFFF;

// A page on which something was counted. Pages on which nothing was counted
// are not stored: they are the page numbers missing between two of these.
struct counted_page {
  std::uint64_t index;   // the page number, from 0
  std::uint64_t weight;  // the page's stop-word count, its page weight
  std::uint64_t chunk;   // its entries are chunks[chunk][begin, end)
  std::uint64_t begin;
  std::uint64_t end;
};

// The word counts of every page, page after page. Entries are kept in chunks
// of fixed capacity rather than one growing vector, so that storing them
// never copies them and never needs twice their size at once.
struct page_counts {
  std::uint64_t page_count = 0;  // N, empty pages included
  std::vector<counted_page> pages;
  std::vector<std::vector<page_entry>> chunks;
};

// Everything the counting pass learns about a document.
struct counted_text {
  page_text::word_table words;  // every counted word, and the stop words
  page_counts pages;
  std::vector<std::uint64_t> document_counts;  // by word id; 0 for unused ids
};

// An empty `counted_text`: the reserved ids in place, nothing counted.
counted_text make_counted_text();

// The number of distinct words counted in the document, "STOPWORD" among them.
std::uint64_t distinct_word_count(const counted_text& text);

// The entries of one stored page of `pages`.
inline std::span<const page_entry> page_entries(const page_counts& pages,
                                                const counted_page& page) {
  return std::span<const page_entry>(pages.chunks[page.chunk]).subspan(page.begin,
                                                                       page.end - page.begin);
}

struct count_result {
  page_text::read_status read = page_text::read_status::ok;
  bool copy_failed = false;  // a block could not be written to the copy
};

// Reads `fd` to its end and counts every countable token of every page into
// `text`, which must come from make_counted_text(). When `copy_fd` is not
// -1, every block read is also written to it, so that input that cannot be
// read twice (a pipe) can be read again from the copy.
count_result count_page_words(int fd, counted_text& text, int copy_fd = -1);

}  // namespace termsift

#endif  // TERMSIFT_WORD_COUNTS_H_
