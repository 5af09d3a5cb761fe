// The keyword phrase scanner: on which pages the keywords of the page text
// occur, run by run.
//
// The page text is cut into raw words and word tokens as page_text.h says,
// with every raw word taking part, the empty one included (two white-space
// bytes in a row finish an empty raw word between them; CR LF is one line
// end). Each token is looked up in the keyword list, whatever its length:
//
//   keyword, equal to the token added last in the current run
//                      skipped: «index index» is the one phrase «index»
//   keyword, otherwise appended to the current phrase, after one blank
//                      unless the phrase is empty; the first token fixes the
//                      phrase's page
//   not a keyword (empty tokens included)
//                      ends the run: the phrase is recorded at its page, and
//                      both the phrase and the token added last are emptied
//
// The end of input records the phrase in progress. A formfeed counts one
// page after the word in front of it is finished, so a run that goes over a
// formfeed with no other white space is recorded once, at the page on which
// it began.
#ifndef LEAFCITE_PHRASE_SCANNER_H_
#define LEAFCITE_PHRASE_SCANNER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keyword_list.h"
#include "page_scan.h"
#include "word_table.h"

namespace leafcite {

// A page index: the number of formfeeds in front of a page. It is 64 bits
// wide, so that no text is long enough to make it wrap.
using page_index = std::uint64_t;

// The pages of one phrase, ascending, each once. They are kept as the
// differences between neighbours, seven bits to a byte (the high bit marks a
// byte that is followed by more), so that a phrase on many pages costs about
// one byte per page.
struct page_list {
  std::string gaps;     // the first page, then the gaps, as varints
  page_index last = 0;  // the highest page added, valid when gaps is not empty
};

// Every recorded phrase with its pages. Phrases are interned in a hash table
// for a constant-time look-up per recorded occurrence; `pages[id]` belongs to
// the phrase of that id. The phrases are sorted only for output
// (sorted_phrases).
struct keyword_pages {
  page_text::word_table phrases;
  std::vector<page_list> pages;
  std::uint64_t text_pages = 0;  // the pages of the page text (page_tally.h)
};

// Adds `page` to `list` unless it is already there. Pages must come in
// ascending order (equal ones allowed), as the scanner finds them.
void add_page(page_list& list, page_index page);

// Calls `on_page(page_index)` for every page of `list`, ascending.
template <class OnPage>
void for_each_page(const page_list& list, OnPage&& on_page) {
  page_index page = 0;
  std::uint64_t value = 0;
  unsigned shift = 0;
  for (const char c : list.gaps) {
    const auto byte = static_cast<unsigned char>(c);
    value |= std::uint64_t{byte & 0x7Fu} << shift;
    shift += 7;
    if ((byte & 0x80u) == 0) {
      page += value;
      on_page(page);
      value = 0;
      shift = 0;
    }
  }
}

// The pages of `list`, ascending, as a vector.
std::vector<page_index> page_indexes(const page_list& list);

// Records one occurrence of `phrase` at `page`: creates the phrase's entry
// when it has none and adds the page to it.
void record_phrase(keyword_pages& result, std::string_view phrase, page_index page);

// The ids of the phrases of `result` in byte order of their text (unsigned
// bytes; a prefix sorts first).
std::vector<page_text::word_id> sorted_phrases(const keyword_pages& result);

// Reads the page text `fd` to its end and records its keyword phrases in
// `result` (see the file comment). Returns what scan_page_text returns:
// unreadable when the first read fails (nothing is recorded), read_error
// when a later read fails (what was read is recorded as if the input ended
// there), ok otherwise. `block_size` is the read size; tests make it tiny.
// The text is cut into words under `rules`. `lead` holds the text's first
// bytes when they were read from `fd` already; they are scanned first.
page_text::read_status scan_keyword_phrases(int fd, keyword_pages& result,
                                            const keyword_list& keywords,
                                            std::size_t block_size = page_text::kBlockSize,
                                            const page_text::word_rules& rules = {},
                                            std::string_view lead = {});

}  // namespace leafcite

#endif  // LEAFCITE_PHRASE_SCANNER_H_
