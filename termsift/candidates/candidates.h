// The candidates report: the terms an indexer would choose, best first.
#ifndef TERMSIFT_CANDIDATES_H_
#define TERMSIFT_CANDIDATES_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "term_counts.h"
#include "term_ranking.h"

namespace termsift {

enum class candidates_read {
  ok,
  unreadable,   // the very first read failed
  read_error,   // a read failed later, or the input could not be read again
  copy_failed,  // input that cannot be read twice could not be kept aside
};

// Reads the page text `lead` and then `fd` from where it stands to its end,
// twice (see term_counts.h), and fills `counts`, which must be empty. Input
// that cannot be repositioned (a pipe), and input whose first bytes have
// been read already (`lead` not empty), is first copied to an anonymous
// temporary file. The text is cut by `rules`. With `keep_spellings` the
// spellings with capitals are counted too.
// The runs of `titles` (a PDF's outline titles) are candidates from one
// occurrence on. The stems of `counts` can be read by id afterwards, but
// not searched (word_table::forget_slots).
candidates_read count_candidate_terms(int fd, const std::string& lead, const term_rules& rules,
                                      bool keep_spellings, term_counts& counts,
                                      const std::vector<std::string>& titles = {});

// Writes the report: the line "#candidates", one term per line, best
// first, then an empty line. With `details` each term is followed by a tab
// and its occurrences, pages, first and last page (counted from 1), the
// probability that the ranking gives it, its spelling, the shares of its
// occurrences set in a code font, bold, italic and larger than the body
// (a PDF's typography; 0 for page text) and its occurrences in outline
// titles, separated by tabs.
void print_candidates(std::FILE* out, const std::vector<candidate>& terms, bool details);

}  // namespace termsift

#endif  // TERMSIFT_CANDIDATES_H_
