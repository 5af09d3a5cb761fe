// --display-case: the spelling in which a heading is written, the one seen
// most often in the page text among the occurrences whose words, lower-cased,
// are the heading's («LaTeX», «PDF»); on a tie the first in byte order. A
// heading of several words is spelled word by word, the spellings joined by
// single blanks; a word never seen stays as it is.
#ifndef LEAFCITE_DISPLAY_CASE_H_
#define LEAFCITE_DISPLAY_CASE_H_

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "word_table.h"

namespace leafcite {

// How often each word of a table was seen in each spelling.
struct spelling_counts {
  std::vector<std::uint64_t> lower;  // spelled in lower case, by word id
  // Every other spelling, by word id; looked up by a view of it, without a
  // copy.
  std::vector<std::map<std::string, std::uint64_t, std::less<>>> other;
};

// Empty counts for the `words` words of a table.
spelling_counts make_spelling_counts(std::uint32_t words);

// Counts one occurrence of word `id` spelled `spelling`, whose lower-case
// form is `lower`.
inline void count_spelling(spelling_counts& counts, page_text::word_id id,
                           std::string_view spelling, std::string_view lower) {
  if (spelling == lower) {
    ++counts.lower[id];
  } else {
    std::map<std::string, std::uint64_t, std::less<>>& other = counts.other[id];
    const auto found = other.find(spelling);
    if (found != other.end()) {
      ++found->second;
    } else {
      other.emplace(spelling, 1);
    }
  }
}

// The spelling of `heading` (lower-case words joined by single blanks), from
// the counts of the words of `words`.
std::string display_spelling(std::string_view heading, const page_text::word_table& words,
                             const spelling_counts& counts);

}  // namespace leafcite

#endif  // LEAFCITE_DISPLAY_CASE_H_
