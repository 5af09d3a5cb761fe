// The ranking of the candidates report: a score for every term, and the
// best terms in order.
//
// A term's evidence is its occurrences outside page furniture, weighed by
// how few pages hold it (count x ln(pages / pages holding it), as tf-idf),
// and raised for occurrences on heading lines, for a capital in running
// text, and for pages holding it more densely than chance would spread
// its occurrences (residual idf). It is lowered for words cut from a digit
// ("10pt"), for function words and number words, for words of two letters,
// for adverbs and past participles ("-ly", "-ed"),
// and, for a run of several words, by how much less often the run occurs
// than the rarer of its end words. A word or run that nearly always stands
// inside one longer run (in at least 80 % of its occurrences) is pushed far
// down: the longer run is the term. Terms seldom on lines of running text
// (a line holding a stop word), words nearly always on them, and code
// tokens go down too. Words and runs are ranked apart and listed in turn:
// the best 100 words, then a run after every word up to 250 runs, then a
// run after every third word. See the manual page for the reasons.
#ifndef TERMSIFT_TERM_RANKING_H_
#define TERMSIFT_TERM_RANKING_H_

#include <cstdint>
#include <string>
#include <vector>

#include "term_counts.h"

namespace termsift {

struct candidate {
  std::string text;  // the term in its most frequent form: tokens joined by single blanks
  double score = 0;
  term_figures figures;
  std::uint32_t stems[kMaxRunWords] = {};  // that form's words: stem ids
  std::uint8_t forms[kMaxRunWords] = {};   // and plural forms
  std::uint32_t size = 0;
  std::string spelling;  // filled by find_spellings
};

// The best `top` terms of `counts` (every term when there are fewer):
// words and runs each by the highest score first and, among equal scores,
// in byte order of `text`, taken from both rankings in turn.
std::vector<candidate> rank_candidates(const term_counts& counts, std::uint64_t top);

// Sets the spelling of every term of `terms`: the spelling seen most often
// of each of its words (on a tie the first in byte order), joined by single
// blanks. Needs the spellings counted; without them every spelling is the
// term itself.
void find_spellings(const term_counts& counts, std::vector<candidate>& terms);

}  // namespace termsift

#endif  // TERMSIFT_TERM_RANKING_H_
