// A run of leafcite with --format=html: the scan of an index run, in which
// every keyword line is looked for on its own (as with --each-keyword) and
// headings are spelled as the text spells them (as with --display-case),
// then the review page (review_page.h), one row per keyword line in the
// order of the list. The other options of the index path (--skip-pages,
// --skip-running-heads, --stop-at-punctuation, --fold-plurals,
// --check-keywords, --ranges) apply as for the other formats; locators are
// ranged as --index ranges them (runs of three) unless --ranges says
// otherwise.
#ifndef LEAFCITE_REVIEW_RUN_H_
#define LEAFCITE_REVIEW_RUN_H_

#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "index_run.h"
#include "keyword_list.h"
#include "page_labels.h"
#include "typography.h"

namespace leafcite {

// The keyword lines of a list in their order, each distinct keyword once
// (where it first stands), as the list gives them.
struct ordered_keywords {
  std::vector<std::string> lines;  // as written
  std::vector<std::string> keys;   // as the keyword list holds them (lowered or normalised)
};

// Reads the keyword source `fd` to its end into `keywords`, as
// read_keyword_list does, and its lines in order into `ordered`.
page_text::read_status read_ordered_keywords(int fd, keyword_list& keywords,
                                             ordered_keywords& ordered, bool unicode);

// What the page shows beside the text: the book's name and its outline.
struct review_source {
  std::string book;
  const std::vector<page_text::outline_item>* outline = nullptr;  // may be null
};

// Scans the page text `input` and writes the review page of `ordered` to
// `out`; the messages and the status are those of run_index.
index_run_status run_review(const index_input& input, const keyword_list& keywords,
                            const ordered_keywords& ordered, const options& options,
                            const page_labels& labels, bool page_labels_valid,
                            const review_source& source, std::FILE* out);

}  // namespace leafcite

#endif  // LEAFCITE_REVIEW_RUN_H_
