// The reports of termsift, written to a stdio stream.
#ifndef TERMSIFT_REPORTS_H_
#define TERMSIFT_REPORTS_H_

#include <cstdio>

#include "keyword_selection.h"
#include "page_scan.h"
#include "word_counts.h"

namespace termsift {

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

}  // namespace termsift

#endif  // TERMSIFT_REPORTS_H_
