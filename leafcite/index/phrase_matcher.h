// Finds the keyword lines of several words (such as «table of contents») in
// a stream of word ids, as a run of consecutive tokens: an Aho-Corasick
// automaton over words, so that every token costs a constant number of
// steps however many lines share their words.
#ifndef LEAFCITE_PHRASE_MATCHER_H_
#define LEAFCITE_PHRASE_MATCHER_H_

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "word_table.h"

namespace leafcite {

struct phrase_matcher {
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};
  struct node {
    std::uint32_t fail = 0;             // the longest proper suffix that is a node
    std::uint32_t output = kNone;       // the line that ends here
    std::uint32_t next_output = kNone;  // the nearest node on the fail chain with an output
    std::uint32_t depth = 0;            // words from the root
  };
  std::vector<node> nodes{node{}};                         // node 0 is the root
  std::unordered_map<std::uint64_t, std::uint32_t> edges;  // (node << 32 | word) -> node
  std::uint32_t max_depth = 0;
};

// Adds the line of the words `words` (ids, at least one) under the output
// `output`; returns the output of an earlier line of the same words instead
// when there is one, and `output` otherwise.
std::uint32_t add_phrase(phrase_matcher& matcher, const std::vector<page_text::word_id>& words,
                         std::uint32_t output);

// Computes the fail links; call once after the last add_phrase.
void finish_matcher(phrase_matcher& matcher);

// The state after `state` reads `word` (kNoWord for a word of no line).
std::uint32_t matcher_step(const phrase_matcher& matcher, std::uint32_t state,
                           page_text::word_id word);

// Calls on_match(output, depth) for every line that ends at `state`.
template <class OnMatch>
void for_each_match(const phrase_matcher& matcher, std::uint32_t state, OnMatch&& on_match) {
  std::uint32_t n = matcher.nodes[state].output != phrase_matcher::kNone
                        ? state
                        : matcher.nodes[state].next_output;
  while (n != phrase_matcher::kNone) {
    on_match(matcher.nodes[n].output, matcher.nodes[n].depth);
    n = matcher.nodes[n].next_output;
  }
}

}  // namespace leafcite

#endif  // LEAFCITE_PHRASE_MATCHER_H_
