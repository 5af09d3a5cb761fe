// The word rules of the candidates report: the byte rules of page_text.h,
// or the Unicode rules of unicode_rules.h (--unicode), with the characters
// of --split-at as white space besides, and the stop words: the ten built
// in, or those of --stop-words in their place.
#ifndef TERMSIFT_TERM_RULES_H_
#define TERMSIFT_TERM_RULES_H_

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "page_text.h"
#include "unicode_rules.h"
#include "word_rules.h"

namespace termsift {

// Hashes std::string and std::string_view alike, so that a set of strings
// is searched by a view.
struct text_hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

struct term_rules {
  // By byte: white space, split bytes among it. Under the Unicode rules only
  // the ASCII bytes are read; the other characters are decoded.
  std::array<bool, 256> white{};
  bool unicode = false;
  page_text::unicode_split_chars unicode_split;  // under the Unicode rules
  bool listed_stop_words = false;                // the stop words are `stop_words`, not the ten
  std::unordered_set<std::string, text_hash, std::equal_to<>> stop_words;

  bool is_white_space(unsigned char c) const { return white[c]; }
  // True for a stop word: `token` as a token of the page text.
  bool is_stop_word(std::string_view token) const {
    return listed_stop_words ? stop_words.contains(token) : page_text::is_stop_word(token);
  }
};

// The byte rules without split bytes, and the ten stop words.
const term_rules& byte_term_rules();

// The byte rules with `split_bytes` as white space, and the stop words
// `stop_words` (tokens), or the ten when it is nullptr.
term_rules make_term_rules(std::span<const unsigned char> split_bytes,
                           const std::vector<std::string>* stop_words);

// The word rules `rules` (byte or Unicode, with their split characters),
// and the stop words as above.
term_rules make_term_rules(const page_text::word_rules& rules,
                           const std::vector<std::string>* stop_words);

}  // namespace termsift

#endif  // TERMSIFT_TERM_RULES_H_
