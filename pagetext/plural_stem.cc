#include "plural_stem.h"

namespace page_text {

std::string_view s_stem(std::string_view word, std::string& buffer, plural_form& form) {
  form = plural_form::same;
  const std::size_t n = word.size();
  // Most words do not end in "s"; they are answered by one test.
  if (n <= 3 || word[n - 1] != 's') return word;
  const char before = word[n - 2];
  if (before == 'e' && word[n - 3] == 'i' && word[n - 4] != 'e' && word[n - 4] != 'a') {
    buffer.assign(word.substr(0, n - 3));
    buffer.push_back('y');
    form = plural_form::y_to_ies;
    return buffer;
  }
  // The "es" rule and the "s" rule both drop the last "s"; a word that the
  // "es" rule leaves for its exceptions («toes») comes to the "s" rule.
  if (before == 'u' || before == 's') return word;
  form = plural_form::add_s;
  return word.substr(0, n - 1);
}

std::string_view s_stem(std::string_view word, std::string& buffer) {
  plural_form form;
  return s_stem(word, buffer, form);
}

void append_plural_form(std::string& out, std::string_view stem, plural_form form) {
  switch (form) {
    case plural_form::same:
      out += stem;
      break;
    case plural_form::add_s:
      out += stem;
      out += 's';
      break;
    case plural_form::y_to_ies:
      out += stem.substr(0, stem.size() - 1);
      out += "ies";
      break;
  }
}

}  // namespace page_text
