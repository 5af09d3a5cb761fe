#include "display_case.h"

namespace leafcite {

namespace {

std::string word_spelling(std::string_view word, const page_text::word_table& words,
                          const spelling_counts& counts) {
  const page_text::word_id id = page_text::find_word(words, word);
  if (id == page_text::kNoWord) return std::string(word);
  // The map is in byte order, so the first of the most frequent wins a tie;
  // the lower-case spelling takes its place in that order.
  std::string_view best = word;
  std::uint64_t best_count = counts.lower[id];
  for (const auto& [spelling, count] : counts.other[id]) {
    if (count > best_count || (count == best_count && std::string_view(spelling) < best)) {
      best = spelling;
      best_count = count;
    }
  }
  return std::string(best);
}

}  // namespace

spelling_counts make_spelling_counts(std::uint32_t words) {
  spelling_counts counts;
  counts.lower.assign(words, 0);
  counts.other.resize(words);
  return counts;
}

std::string display_spelling(std::string_view heading, const page_text::word_table& words,
                             const spelling_counts& counts) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = heading.find(' ', start);
    const std::string_view word =
        heading.substr(start, blank == std::string_view::npos ? blank : blank - start);
    out += word_spelling(word, words, counts);
    if (blank == std::string_view::npos) return out;
    out.push_back(' ');
    start = blank + 1;
  }
}

}  // namespace leafcite
