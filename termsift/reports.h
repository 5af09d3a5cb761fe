// The reports of termsift, written to a stdio stream.
#ifndef TERMSIFT_REPORTS_H_
#define TERMSIFT_REPORTS_H_

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "keyword_selection.h"
#include "page_scan.h"
#include "word_counts.h"

namespace termsift {

// The argument header: "#arguments - input file: ", the file argument
// unchanged, " - window size: ", the window size in effect, a line end.
void write_argument_header(std::FILE* out, std::string_view name, std::int32_t window_size);

// "#keywords_only", then every keyword on a line of its own, the highest
// document count first and in byte order within a count, then an empty line.
void print_keywords_only(std::FILE* out, const keywords_by_count& by_count);

// "#frequency (keyword frequency)", then one line per document count, the
// highest first: the count, a space, and every keyword of that count followed
// by a space; then an empty line.
void print_frequency(std::FILE* out, const keywords_by_count& by_count);

// Writes the keywords of `keywords`, which select_keywords chose from
// `text`, in the order of their first occurrences, separated by single
// spaces, with no line end: what print_reading_order writes without
// `repeat`, found without reading the text again. Words are numbered in the
// order in which they first occur, so this is the order of their ids.
// "STOPWORD" stands for many words and is never written.
void print_reading_order_once(std::FILE* out, const counted_text& text,
                              const keyword_set& keywords);

// Reads the page text from `fd` to its end and writes the keywords of
// `keywords` in the order in which they occur, separated by single spaces,
// with no line end. Without `repeat` each keyword is written once, at its
// first occurrence; with `repeat` every occurrence is written except one
// equal to the keyword written last. Tokens are looked up whatever their
// length and are never replaced by "STOPWORD", so that pseudo-word is never
// written. The text is cut into words under `rules`. Returns how the
// reading ended.
page_text::read_status print_reading_order(int fd, std::FILE* out, const keyword_set& keywords,
                                           bool repeat, const page_text::word_rules& rules = {});

// The reading_order report: its title line, the keyword line of
// print_reading_order_once and an empty line.
void write_reading_order_report(std::FILE* out, const counted_text& text,
                                const keyword_set& keywords);

// The reading_order_repeat report: its title line, the keyword line of
// print_reading_order with `repeat`, read from `offset` of `fd` to its end,
// and an empty line, the text cut into words under `rules`. Input that
// cannot be repositioned gives an empty keyword line. False when the input
// cannot be read again; the title line has been written then.
bool write_reading_order_repeat_report(std::FILE* out, int fd, off_t offset,
                                       const keyword_set& keywords,
                                       const page_text::word_rules& rules = {});

}  // namespace termsift

#endif  // TERMSIFT_REPORTS_H_
