// Writes the features of every candidate term of a page text, as the
// candidates report computes them, for fitting its model
// (bench/fit_ranking.py):
//
//   term_features PAGE_TEXT > features.tsv
//   term_features BOOK.pdf > features.tsv      (with the PDF's typography)
//
// A title line "term", "model" and the feature names, then one line per
// candidate term: the term as the report prints it, the probability that the
// model in the program gives it, and its features, tab-separated.
#include "term_features.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "candidates.h"
#include "fd_io.h"
#include "jobs.h"
#include "page_input.h"
#include "term_model.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: term_features PAGE_TEXT|BOOK.pdf\n", stderr);
    return 1;
  }
  const page_text::unique_fd fd(::open(argv[1], O_RDONLY));
  if (fd.get() < 0) {
    std::fprintf(stderr, "term_features: cannot open %s\n", argv[1]);
    return 1;
  }
  const page_text::page_input input = page_text::open_page_input(
      fd.get(), argv[1], {.typography = true, .jobs = page_text::usable_processors()});
  std::vector<std::string> titles;
  for (const page_text::outline_item& item : input.typography.outline) titles.push_back(item.title);
  termsift::term_counts counts;
  if ((input.is_pdf && input.pdf != page_text::pdf_status::ok) ||
      termsift::count_candidate_terms(input.fd, input.lead, termsift::byte_term_rules(), false,
                                      counts, titles) != termsift::candidates_read::ok) {
    std::fprintf(stderr, "term_features: cannot read %s\n", argv[1]);
    return 1;
  }
  const page_text::term_typography styled(input.typography, page_text::word_rules{});
  const termsift::term_features features(counts, &styled);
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
