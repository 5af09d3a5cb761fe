// A run of leafcite with options: the scan that the options need, the
// output in the chosen format, and the keyword warnings after it.
#ifndef LEAFCITE_INDEX_RUN_H_
#define LEAFCITE_INDEX_RUN_H_

#include <cstdio>

#include "command_line.h"
#include "keyword_list.h"
#include "page_labels.h"
#include "page_scan.h"

namespace leafcite {

struct index_run_status {
  // Of reading the page text, as scan_page_text gives it.
  page_text::read_status read = page_text::read_status::ok;
  bool written = true;  // false when a write to the output failed
};

// Scans the page text `fd` (open at its start) for `keywords` as `options`
// say and writes the result to `out`; with --check-keywords, the warnings
// follow on standard error. When --skip-running-heads needs the text twice
// and `fd` cannot be repositioned, the text is kept in a temporary file.
// Nothing is written when reading fails.
index_run_status run_index(int fd, const keyword_list& keywords, const options& options,
                           const page_labels& labels, bool page_labels_valid, std::FILE* out);

}  // namespace leafcite

#endif  // LEAFCITE_INDEX_RUN_H_
