/*
 * Builds a trie of word sequences and then walks it one word at a time. Each add_phrase extends
 * the trie from the root; finish_matcher then derives the fail and output links from the complete
 * set of edges, so it has to run before matcher_step follows them. The caller holds the state
 * between steps, starting from the root, 0.
 */
#include "phrase_matcher.h"

#include <deque>

namespace leafcite {

namespace {

std::uint64_t edge_key(std::uint32_t node, page_text::word_id word) {
  return (std::uint64_t{node} << 32) | word;
}

std::uint32_t child(const phrase_matcher& matcher, std::uint32_t node, page_text::word_id word) {
  const auto it = matcher.edges.find(edge_key(node, word));
  return it == matcher.edges.end() ? phrase_matcher::kNone : it->second;
}

}  // namespace

std::uint32_t add_phrase(phrase_matcher& matcher, const std::vector<page_text::word_id>& words,
                         std::uint32_t output) {
  std::uint32_t node = 0;
  for (const page_text::word_id word : words) {
    std::uint32_t next = child(matcher, node, word);
    if (next == phrase_matcher::kNone) {
      // The index is taken before the push, which may move the nodes; hence indexes here, not
      // references.
      next = static_cast<std::uint32_t>(matcher.nodes.size());
      phrase_matcher::node n;
      n.depth = matcher.nodes[node].depth + 1;
      matcher.nodes.push_back(n);
      matcher.edges.emplace(edge_key(node, word), next);
    }
    node = next;
  }
  if (matcher.max_depth < matcher.nodes[node].depth) matcher.max_depth = matcher.nodes[node].depth;
  // The first output stays, so a repeated line gets the earlier one back.
  if (matcher.nodes[node].output == phrase_matcher::kNone) matcher.nodes[node].output = output;
  return matcher.nodes[node].output;
}

void finish_matcher(phrase_matcher& matcher) {
  // Children by node, to go through the trie breadth first.
  std::vector<std::vector<std::pair<page_text::word_id, std::uint32_t>>> children(
      matcher.nodes.size());
  for (const auto& [key, to] : matcher.edges) {
    children[key >> 32].emplace_back(static_cast<page_text::word_id>(key & 0xFFFFFFFFu), to);
  }
  std::deque<std::uint32_t> queue;
  // Set apart from the loop below, where a child of the root would find itself as its own fail
  // link.
  for (const auto& [word, to] : children[0]) {
    matcher.nodes[to].fail = 0;
    queue.push_back(to);
  }
  while (!queue.empty()) {
    const std::uint32_t node = queue.front();
    queue.pop_front();
    for (const auto& [word, to] : children[node]) {
      std::uint32_t f = matcher.nodes[node].fail;
      std::uint32_t target = child(matcher, f, word);
      // Shorter and shorter suffixes are tried until one continues with this word; at the root the
      // search ends.
      while (target == phrase_matcher::kNone && f != 0) {
        f = matcher.nodes[f].fail;
        target = child(matcher, f, word);
      }
      matcher.nodes[to].fail = target == phrase_matcher::kNone ? 0 : target;
      const phrase_matcher::node& fail = matcher.nodes[matcher.nodes[to].fail];
      // A fail node is nearer the root, so breadth-first order has already settled its
      // next_output.
      matcher.nodes[to].next_output =
          fail.output != phrase_matcher::kNone ? matcher.nodes[to].fail : fail.next_output;
      queue.push_back(to);
    }
  }
}

std::uint32_t matcher_step(const phrase_matcher& matcher, std::uint32_t state,
                           page_text::word_id word) {
  if (word == page_text::kNoWord) return 0;
  // With the lines "a b c" and "b d", reading d after "a b" falls back to the node of "b" and goes
  // on to "b d".
  for (;;) {
    const std::uint32_t next = child(matcher, state, word);
    if (next != phrase_matcher::kNone) return next;
    if (state == 0) return 0;
    state = matcher.nodes[state].fail;
  }
}

}  // namespace leafcite
