// A run of leafcite with options: the scan that the options need, the
// output in the chosen format, and the keyword warnings after it.
#ifndef LEAFCITE_INDEX_RUN_H_
#define LEAFCITE_INDEX_RUN_H_

#include <cstdio>
#include <string_view>

#include "command_line.h"
#include "keyword_list.h"
#include "page_labels.h"
#include "page_scan.h"
#include "typography.h"

namespace leafcite {

struct index_run_status {
  // Of reading the page text, as scan_page_text gives it.
  page_text::read_status read = page_text::read_status::ok;
  bool written = true;  // false when a write to the output failed
};

// The page text of a run.
struct index_input {
  int fd = -1;            // open at its start
  std::string_view lead;  // its first bytes, when they were read from `fd` already
  // Whether the labels come from elsewhere than the page text, so that
  // their number is weighed against the text's pages (check_page_count).
  bool check_page_count = false;
  // A PDF's typography, for --locators; nullptr for page text.
  const page_text::document_typography* typography = nullptr;
};

// Scans the page text `input` for `keywords` as `options` say and writes
// the result to `out`; the warning of check_page_count comes in front of
// it, and with --check-keywords the keyword warnings follow, on standard
// error. When --skip-running-heads needs the text twice and it cannot be
// repositioned, the text is kept in a temporary file. Nothing is written
// when reading fails.
index_run_status run_index(const index_input& input, const keyword_list& keywords,
                           const options& options, const page_labels& labels,
                           bool page_labels_valid, std::FILE* out);

}  // namespace leafcite

#endif  // LEAFCITE_INDEX_RUN_H_
