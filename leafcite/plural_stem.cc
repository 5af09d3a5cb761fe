#include "plural_stem.h"

namespace leafcite {

std::string_view s_stem(std::string_view word, std::string& out) {
  if (word.size() <= 3) return word;
  if (word.ends_with("ies") && !word.ends_with("eies") && !word.ends_with("aies")) {
    out.assign(word.substr(0, word.size() - 3));
    out.push_back('y');
    return out;
  }
  // A word that the "es" rule leaves for its exceptions («toes») comes to
  // the "s" rule, which drops the same "s".
  if (word.ends_with("es") && !word.ends_with("aes") && !word.ends_with("ees") &&
      !word.ends_with("oes")) {
    return word.substr(0, word.size() - 1);
  }
  if (word.ends_with("s") && !word.ends_with("us") && !word.ends_with("ss")) {
    return word.substr(0, word.size() - 1);
  }
  return word;
}

}  // namespace leafcite
