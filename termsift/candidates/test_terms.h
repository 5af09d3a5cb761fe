// Test support for the candidates report: count a text given as a string
// with both readings, and rank it.
#ifndef TERMSIFT_TEST_TERMS_H_
#define TERMSIFT_TEST_TERMS_H_

#include <unistd.h>

#include <string>
#include <vector>

#include "term_counts.h"
#include "running_heads.h"
#include "term_ranking.h"
#include "test_input.h"

namespace termsift::testing {

// Counts `text` as count_candidate_terms does, reading it in blocks of
// `block_size` bytes.
inline term_counts count_candidates_of(const std::string& text,
                                       std::size_t block_size = page_text::kBlockSize) {
  const page_text::testing::test_input input(text);
  page_text::byte_spans heads;
  page_text::find_running_heads(input.fd(), {}, heads, block_size);
  ::lseek(input.fd(), 0, SEEK_SET);
  run_filter filter(text.size());
  count_runs(input.fd(), filter, block_size);
  ::lseek(input.fd(), 0, SEEK_SET);
  term_counts counts;
  count_terms(input.fd(), filter, heads, true, counts, block_size);
  return counts;
}

// The listed terms of `text`, best first.
inline std::vector<std::string> ranked_terms(const std::string& text, std::uint64_t top = 1000) {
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
