// The scan of an index run: the phrase rules of phrase_scanner.h, with what
// the options add to them.
//
//   --fold-plurals         tokens are looked up by their S-stems, and a
//                          phrase is made of the headings of their classes
//   --stop-at-punctuation  a raw word with bytes before its first letter
//                          begins a new phrase; one with bytes after its
//                          last letter ends the phrase after its token
//                          («wick. Tube» gives «wick» and «tube»)
//   --each-keyword         every class also gets the pages of all its
//                          tokens, and every line of several words the pages
//                          on which its run of tokens begins (tokens parted
//                          by single white-space bytes, as in phrases, and
//                          with --stop-at-punctuation not across the bytes it
//                          cuts at)
//   --display-case         the spellings of the words of the headings are
//                          counted
//
// With page evidence asked for, the scan also reads the lines of every
// page (page_lines.h), counts its tokens, and marks each occurrence with
// where on its page it stands (page_occurrences.h).
//
// Skipped pages and running heads are turned into blanks before the scan
// (page_filter.h). Which classes and phrases occur at all is noted for
// --check-keywords.
#ifndef LEAFCITE_INDEX_SCANNER_H_
#define LEAFCITE_INDEX_SCANNER_H_

#include <functional>
#include <vector>

#include "display_case.h"
#include "index_formats.h"
#include "index_vocabulary.h"
#include "page_filter.h"
#include "page_lines.h"
#include "page_occurrences.h"
#include "phrase_scanner.h"

namespace leafcite {

struct index_scan_result {
  keyword_pages phrases;                // the phrases, as phrase_scanner records them
  std::vector<page_list> class_pages;   // with --each-keyword, every page of each class
  std::vector<page_list> phrase_pages;  // with --each-keyword, of each line of several words
  // The occurrences on each page of the lists above, in step with them.
  std::vector<page_occurrences> phrase_counts;
  std::vector<page_occurrences> class_counts;
  std::vector<page_occurrences> phrase_line_counts;
  std::vector<bool> class_found;          // each class occurs somewhere
  std::vector<bool> phrase_found;         // each line of several words occurs somewhere
  spelling_counts spellings;              // of the words of vocabulary.spelled
  std::uint64_t text_pages = 0;           // the pages of the page text (page_tally.h)
  bool page_evidence = false;             // set before the scan: read lines, count tokens
  std::vector<std::uint32_t> page_words;  // with page_evidence, the tokens of each page
  std::vector<page_shape> page_shapes;    // with page_evidence, the lines of each page
  // With page evidence, the occurrences of each class as a part of a longer
  // token that is no class (see index_entry::loose).
  std::vector<page_list> class_loose_pages;
  std::vector<page_occurrences> class_loose_counts;
};

// Reads the page text `fd` to its end through `filter`, cut into words by
// `rules`, and fills `result`. Returns what scan_page_text returns. Under
// the Unicode rules tokens come normalised, and with --display-case each
// with its spelling as the text has it before normalising. `lead` holds
// the text's first bytes when they were read from `fd` already.
page_text::read_status scan_index(int fd, const index_vocabulary& vocabulary,
                                  bool stop_at_punctuation, const page_text::word_rules& rules,
                                  page_filter& filter, index_scan_result& result,
                                  std::size_t block_size = page_text::kBlockSize,
                                  std::string_view lead = {});

// The headings of `result` with their pages, in byte order, each once: a
// phrase and a keyword line of the same text share one entry with the
// pages of both, and on a page of both the larger of their counts (a run
// of one keyword is also one of its tokens). With --display-case the
// display is the spelling. `each`, when given, is called on every entry as
// it is made, before the next one is (to cut its pages while only its own
// are held whole).
std::vector<index_entry> index_entries(const index_vocabulary& vocabulary,
                                       const index_scan_result& result,
                                       const std::function<void(index_entry&)>& each = {});

// The entries of a plain scan, as written without options.
std::vector<index_entry> plain_entries(const keyword_pages& result);

}  // namespace leafcite

#endif  // LEAFCITE_INDEX_SCANNER_H_
