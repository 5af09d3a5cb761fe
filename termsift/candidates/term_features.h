// The features of the candidates report: for every candidate term, the
// figures of term_counts.h turned into one vector of numbers that the model
// (term_model.h) weighs. The same vectors are what bench/term_features
// writes to fit the model, so the program and the fitting see one thing.
//
// Features of a term of one word or of a run (the run's end words stand for
// "its words" where a feature is of a word):
//   size            words in the term (1 to 4)
//   occurrences     ln(1 + occurrences outside running heads)
//   pages           ln(1 + pages holding it); and pages / the document's pages
//   idf             ln(document pages / pages holding it)
//   tfidf           ln(1 + occurrences x idf)
//   clustering      ln(pages that occurrences spread at random would hold /
//                   pages holding it), at least 0
//   density         occurrences / pages holding it
//   spread          (last page - first page + 1) / document pages
//   heading         ln(1 + occurrences on heading lines), and their share
//   contents        share on contents lines (dot leaders and a page number)
//   capitals        share written with a capital in running text, among the
//                   occurrences that do not begin a sentence; share with a
//                   capital at a sentence start
//   digit cut       share cut from a digit ("10pt")
//   running text    share on lines holding a stop word
//   word classes    function word, number word, two letters, ends in "ly" or
//                   "ed", a byte of code in it (= ( { [ " < ;), its length
//   plural share    share of its occurrences in a plural form
//   inside longer   the largest share of its occurrences that one longer
//                   candidate run holds
//   in runs         ln(1 + candidate runs that hold it)
//   cohesion        (runs) occurrences / those of the rarer and of the more
//                   frequent end word; ln(1 + the rarer end word's
//                   occurrences); a stop word inside; the log of how much
//                   more often the end words stand together than chance;
//                   whether it ends in its first word ("brass brass")
//   document        ln(document pages)
//   typography      (from a PDF; 0 for page text) whether the input has
//                   typography at all; its occurrences set bold, italic and
//                   larger than the body, each over its occurrences and two
//                   more; ln(1 + its occurrences in outline titles); and, the
//                   same way over its occurrences and two more, those in a
//                   code font on listing lines (lines all in a code font),
//                   those in a code font on other lines (inline code, in
//                   prose that talks about it), and those on listing lines
//                   in a block (next to another listing line)
#ifndef TERMSIFT_TERM_FEATURES_H_
#define TERMSIFT_TERM_FEATURES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "term_counts.h"
#include "term_typography.h"

namespace termsift {

inline constexpr std::size_t kFeatureCount = 41;

// The names of the features, in vector order: the column titles of the
// bench tool and the fitting script.
extern const std::array<std::string_view, kFeatureCount> kFeatureNames;

using feature_vector = std::array<double, kFeatureCount>;

struct feature_box;

// A candidate term: a stem id, or an index into counts.runs.
struct term_ref {
  std::uint32_t index = 0;
  bool run = false;
};

class term_features {
 public:
  // The features of the terms of `counts`, with the typographic counts of
  // `typography` (a PDF's; none for page text). Both must outlive this.
  explicit term_features(const term_counts& counts,
                         const page_text::term_typography* typography = nullptr);

  // Every candidate term: the words that occur outside running heads, and
  // the runs that are candidates (is_run_candidate), words first.
  std::vector<term_ref> terms() const;

  // Calls `f(term)` for every term of terms(), in that order, without
  // keeping millions of them in memory at once.
  template <class F>
  void for_each_term(F f) const {
    for (const std::uint32_t stem : words_) f(term_ref{stem, false});
    for (std::uint32_t r = 0; r < counts_.runs.size(); ++r) {
      if (is_run_candidate(counts_.runs[r].figures)) f(term_ref{r, true});
    }
  }

  // The features of `term`.
  feature_vector of(term_ref term) const;

  // Bounds that the features of every word (`runs` false) or of every run
  // keep to in this document: what of() gives alike to all of them, such
  // as the document's pages. They let the model skip the tests that come
  // out the same for all (boxed_model); the ranking checks a vector
  // against them before it relies on them.
  feature_box box(bool runs) const;

  // The typographic counts of `term`.
  page_text::typographic_counts typography_of(term_ref term) const;

  // The term in its most frequent form, its tokens joined by single blanks;
  // on a tie the first form in byte order.
  std::string text(term_ref term) const;

  // That form: the stems and the plural forms of its words.
  std::uint32_t size(term_ref term) const;
  std::uint32_t stem_at(term_ref term, std::uint32_t k) const;
  std::uint8_t form_at(term_ref term, std::uint32_t k) const;
  const term_figures& figures(term_ref term) const;

 private:
  std::uint8_t run_form_of(const run_term& run) const;
  std::string form_text(const run_term& run, std::uint8_t forms) const;
  void find_inside_longer_runs();

  const term_counts& counts_;
  const page_text::term_typography* typography_;  // nullptr or empty for page text
  // The stems of the words that are terms.
  std::vector<std::uint32_t> words_;
  std::vector<std::uint8_t> word_forms_;  // by stem id
  std::vector<std::uint8_t> run_forms_;   // by run index
  std::vector<float> word_inside_;        // by stem id: the share in one longer run
  std::vector<float> run_inside_;         // by run index
  std::vector<std::uint32_t> word_runs_;  // by stem id: candidate runs holding it
  double total_words_ = 0;                // occurrences of all words outside running heads
};

}  // namespace termsift

#endif  // TERMSIFT_TERM_FEATURES_H_
