/*
 * Builds the white-space table and stop-word set that the scan consults, the Unicode rules on top
 * of the byte rules.
 */
#include "term_rules.h"

namespace termsift {

term_rules make_term_rules(std::span<const unsigned char> split_bytes,
                           const std::vector<std::string>* stop_words) {
  term_rules rules;
  for (std::size_t c = 0; c < rules.white.size(); ++c) {
    rules.white[c] = page_text::is_white_space(static_cast<unsigned char>(c));
  }
  for (const unsigned char c : split_bytes) rules.white[c] = true;
  // An empty list still sets the flag, so no token is then a stop word.
  if (stop_words != nullptr) {
    rules.listed_stop_words = true;
    rules.stop_words.insert(stop_words->begin(), stop_words->end());
  }
  return rules;
}

term_rules make_term_rules(const page_text::word_rules& rules,
                           const std::vector<std::string>* stop_words) {
  if (!rules.unicode) return make_term_rules(rules.split_bytes, stop_words);
  // The table takes only the ASCII split characters; the scan decodes the others and finds them
  // through unicode_split.
  term_rules unicode = make_term_rules(rules.unicode_split.ascii, stop_words);
  unicode.unicode = true;
  unicode.unicode_split = rules.unicode_split;
  return unicode;
}

const term_rules& byte_term_rules() {
  // Static, because term_scan_state keeps a pointer to it.
  static const term_rules rules = make_term_rules(std::span<const unsigned char>(), nullptr);
  return rules;
}

}  // namespace termsift
