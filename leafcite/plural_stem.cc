#include "plural_stem.h"

namespace leafcite {

std::string_view s_stem(std::string_view word, std::string& out) {
  const std::size_t n = word.size();
  // Most words do not end in "s"; they are answered by one test.
  if (n <= 3 || word[n - 1] != 's') return word;
  const char before = word[n - 2];
  if (before == 'e' && word[n - 3] == 'i' && word[n - 4] != 'e' && word[n - 4] != 'a') {
    out.assign(word.substr(0, n - 3));
    out.push_back('y');
    return out;
  }
  // The "es" rule and the "s" rule both drop the last "s"; a word that the
  // "es" rule leaves for its exceptions («toes») comes to the "s" rule.
  if (before == 'u' || before == 's') return word;
  return word.substr(0, n - 1);
}

}  // namespace leafcite
