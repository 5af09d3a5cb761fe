// Writes the features of every candidate term of a page text, as the
// candidates report computes them, for fitting its model
// (bench/fit_ranking.py):
//
//   term_features PAGE_TEXT > features.tsv
//
// A title line "term", "model" and the feature names, then one line per
// candidate term: the term as the report prints it, the probability that the
// model in the program gives it, and its features, tab-separated.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "candidates.h"
#include "fd_io.h"
#include "term_features.h"
#include "term_model.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: term_features PAGE_TEXT\n", stderr);
    return 1;
  }
  const page_text::unique_fd fd(::open(argv[1], O_RDONLY));
  if (fd.get() < 0) {
    std::fprintf(stderr, "term_features: cannot open %s\n", argv[1]);
    return 1;
  }
  termsift::term_counts counts;
  if (termsift::count_candidate_terms(fd.get(), "", termsift::byte_term_rules(), false, counts) !=
      termsift::candidates_read::ok) {
    std::fprintf(stderr, "term_features: cannot read %s\n", argv[1]);
    return 1;
  }
  const termsift::term_features features(counts);
  std::fputs("term\tmodel", stdout);
  for (const std::string_view name : termsift::kFeatureNames) {
    std::printf("\t%.*s", static_cast<int>(name.size()), name.data());
  }
  std::fputc('\n', stdout);
  for (const termsift::term_ref term : features.terms()) {
    const termsift::feature_vector v = features.of(term);
    const std::string text = features.text(term);
    std::printf("%s\t%.17g", text.c_str(), termsift::term_probability(v));
    for (const double x : v) std::printf("\t%.17g", x);
    std::fputc('\n', stdout);
  }
  return 0;
}
