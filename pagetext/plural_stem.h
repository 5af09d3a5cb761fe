// The S-stem of a word, under which singular and plural meet (leafcite's
// --fold-plurals, the terms of termsift's candidates report): the classic
// rule of three for English plurals, the first that fits.
//
//   ends in "ies", not "eies" or "aies"   "ies" becomes "y"   entries -> entry
//   ends in "es", not "aes", "ees", "oes" the "s" is dropped   boxes -> boxe
//   ends in "s", not "us" or "ss"         the "s" is dropped   sentences -> sentence
//
// A word that no rule fits stays as it is, and so do words of three bytes or
// fewer. (A word that the "es" rule leaves for its exceptions, such as
// «toes», comes to the "s" rule, which drops the same "s".)
#ifndef PAGETEXT_PLURAL_STEM_H_
#define PAGETEXT_PLURAL_STEM_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace page_text {

// How a word is made from its S-stem.
enum class plural_form : std::uint8_t {
  same = 0,     // the word is its stem
  add_s = 1,    // the stem and "s" ("files", "boxes")
  y_to_ies = 2  // the stem with its "y" made "ies" ("entries")
};

// The S-stem of `word` (lower case), and how `word` is made from it, in
// `form`. Returns a view of `word` when the stem is a prefix of it, else of
// `buffer`, where the stem is written. Inline: it is asked of every token
// that ends in "s".
inline std::string_view s_stem(std::string_view word, std::string& buffer, plural_form& form) {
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

// s_stem without the form.
inline std::string_view s_stem(std::string_view word, std::string& buffer) {
  plural_form form;
  return s_stem(word, buffer, form);
}

// Appends to `out` the word made from `stem` by `form`.
void append_plural_form(std::string& out, std::string_view stem, plural_form form);

}  // namespace page_text

#endif  // PAGETEXT_PLURAL_STEM_H_
