/*
 * Tests a token against ten stop words, byte for byte.
 */
#include "page_text.h"

#include <algorithm>
#include <array>

namespace page_text {

bool is_stop_word(std::string_view token) {
  static constexpr std::array<std::string_view, 10> kStopWords = {
      "the", "of", "and", "to", "in", "that", "is", "was", "for", "with"};
  // The longest entries have four bytes, so longer tokens skip the search.
  if (token.size() > 4) return false;
  return std::find(kStopWords.begin(), kStopWords.end(), token) != kStopWords.end();
}

}  // namespace page_text
