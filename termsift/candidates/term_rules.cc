#include "term_rules.h"

namespace termsift {

term_rules make_term_rules(std::span<const unsigned char> split_bytes,
                           const std::vector<std::string>* stop_words) {
  term_rules rules;
  for (std::size_t c = 0; c < rules.white.size(); ++c) {
    rules.white[c] = page_text::is_white_space(static_cast<unsigned char>(c));
  }
  for (const unsigned char c : split_bytes) rules.white[c] = true;
  if (stop_words != nullptr) {
    rules.listed_stop_words = true;
    rules.stop_words.insert(stop_words->begin(), stop_words->end());
  }
  return rules;
}

const term_rules& byte_term_rules() {
  static const term_rules rules = make_term_rules({}, nullptr);
  return rules;
}

}  // namespace termsift
