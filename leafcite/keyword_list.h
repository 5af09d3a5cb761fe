// The keyword list: the words that leafcite looks for in the page text.
//
// The keyword source is read line by line (see line_reader.h for what a line
// is):
//
//   empty line            skipped
//   line beginning "#"    skipped (the title lines of termsift's reports);
//                         only the very first byte counts
//   any other line        one keyword, taken whole: nothing is trimmed or
//                         split, and only 'A'..'Z' are lowered; under the
//                         Unicode rules the line is normalised as a token
//                         is instead, and dropped when that leaves nothing
//
// Lines equal after lowering give one keyword.
#ifndef LEAFCITE_KEYWORD_LIST_H_
#define LEAFCITE_KEYWORD_LIST_H_

#include <string_view>

#include "page_scan.h"
#include "word_table.h"

namespace leafcite {

// The keywords, each once, in a hash table: the scanner looks every word
// token of the page text up in it, so a look-up must cost constant time.
// Nothing needs the keywords in order.
using keyword_list = page_text::word_table;

// Applies the rules above to one line of the keyword source: adds the
// lowered (with `unicode`, normalised) line to `keywords` unless the line is
// skipped.
void add_keyword_line(keyword_list& keywords, std::string_view line, bool unicode = false);

// Reads the keyword source `fd` to its end and adds every keyword line to
// `keywords`. The result is that of for_each_line: unreadable when the first
// read fails, read_error when a later one does (the lines before it are
// kept), ok otherwise.
page_text::read_status read_keyword_list(int fd, keyword_list& keywords, bool unicode = false);

}  // namespace leafcite

#endif  // LEAFCITE_KEYWORD_LIST_H_
