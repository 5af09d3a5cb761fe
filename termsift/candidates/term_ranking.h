// The ranking of the candidates report: every candidate term (term_features.h)
// by the probability that the model (term_model.h) gives it, the most likely
// first, words and runs in one list.
#ifndef TERMSIFT_TERM_RANKING_H_
#define TERMSIFT_TERM_RANKING_H_

#include <cstdint>
#include <string>
#include <vector>

#include "term_counts.h"
#include "term_typography.h"

namespace termsift {

struct candidate {
  std::string text;  // the term in its most frequent form: tokens joined by single blanks
  double score = 0;  // the model's probability
  double sum = 0;    // the model's log-odds, which orders the list
  term_figures figures;
  std::uint32_t stems[kMaxRunWords] = {};  // that form's words: stem ids
  std::uint8_t forms[kMaxRunWords] = {};   // and plural forms
  std::uint32_t size = 0;
  std::string spelling;  // filled by find_spellings
  page_text::typographic_counts typography;
};

// The best `top` terms of `counts` (every term when there are fewer):
// the highest probability first and, among equal ones, in byte order of
// `text`.
// `typography` holds the typographic counts of a PDF's terms (none for page
// text); each candidate gets its own.
std::vector<candidate> rank_candidates(const term_counts& counts, std::uint64_t top,
                                       const page_text::term_typography* typography = nullptr);

// Sets the spelling of every term of `terms`: the spelling seen most often
// of each of its words (on a tie the first in byte order), joined by single
// blanks. Needs the spellings counted; without them every spelling is the
// term itself.
void find_spellings(const term_counts& counts, std::vector<candidate>& terms);

}  // namespace termsift

#endif  // TERMSIFT_TERM_RANKING_H_
