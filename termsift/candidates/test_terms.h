// Test support for the candidates report: count a text given as a string
// with both readings, and rank it.
#ifndef TERMSIFT_TEST_TERMS_H_
#define TERMSIFT_TEST_TERMS_H_

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "running_heads.h"
#include "term_counts.h"
#include "term_ranking.h"
#include "test_input.h"

namespace termsift::testing {

// Counts `text` as count_candidate_terms does, reading it in blocks of
// `block_size` bytes, with the outline titles `titles`.
inline term_counts count_candidates_of(const std::string& text,
                                       std::size_t block_size = page_text::kBlockSize,
                                       const std::vector<std::string>& titles = {}) {
  const page_text::testing::test_input input(text);
  page_text::byte_spans heads;
  page_text::find_running_heads(input.fd(), {}, heads, block_size);
  ::lseek(input.fd(), 0, SEEK_SET);
  run_filter filter(text.size());
  count_runs(input.fd(), filter, block_size);
  ::lseek(input.fd(), 0, SEEK_SET);
  term_counts counts;
  const run_hash_set outline_runs = runs_of_titles(titles);
  count_terms(input.fd(), filter, heads, true, counts, block_size, byte_term_rules(),
              &outline_runs);
  return counts;
}

// The listed terms of `text`, best first: every candidate, or the best `top`.
inline std::vector<std::string> ranked_terms(const std::string& text,
                                             std::uint64_t top = UINT64_MAX) {
  std::vector<std::string> texts;
  for (const candidate& term : rank_candidates(count_candidates_of(text), top)) {
    texts.push_back(term.text);
  }
  return texts;
}

// The place of `term` in `terms`, or -1.
inline int place_of(const std::vector<std::string>& terms, const std::string& term) {
  for (std::size_t i = 0; i < terms.size(); ++i) {
    if (terms[i] == term) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace termsift::testing

#endif  // TERMSIFT_TEST_TERMS_H_
