// Word rules of the candidates report: the plural rule that folds the forms
// of a term together, and the short word lists that its ranking pushes down.
#ifndef TERMSIFT_TERM_WORDS_H_
#define TERMSIFT_TERM_WORDS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace termsift {

// The S-stem of the word token `word`: the classic rule of three for
// English plurals, the first that fits. A word ending in "ies" but not
// "eies" or "aies" ends in "y" instead; else one ending in "es" but not
// "aes", "ees" or "oes" drops the "s"; else one ending in "s" but not "us"
// or "ss" drops it. Words of three bytes or fewer stay as they are. The
// result is a view of `word`, or of `buffer` when a "y" is put in.
std::string_view s_stem(std::string_view word, std::string& buffer);

// How a word is made from its S-stem.
enum class plural_form : std::uint8_t {
  same = 0,     // the word is its stem
  add_s = 1,    // the stem and "s" ("files", "boxes")
  y_to_ies = 2  // the stem with its "y" made "ies" ("entries")
};

// s_stem, and how `word` is made from the stem, in `form`.
std::string_view s_stem(std::string_view word, std::string& buffer, plural_form& form);

// Appends to `out` the word made from `stem` by `form`.
void append_plural_form(std::string& out, std::string_view stem, plural_form form);

// True for a common English function word (pronoun, auxiliary verb,
// conjunction, preposition, determiner, such as "you", "can", "which"):
// words that every text is full of and that an index never lists. The ten
// stop words are not among them; they are never a term of one word.
bool is_function_word(std::string_view word);

// True for a number written as a word: "one" to "twenty", the tens,
// "hundred", "thousand", "million", "billion", and "first" to "tenth".
bool is_number_word(std::string_view word);

}  // namespace termsift

#endif  // TERMSIFT_TERM_WORDS_H_
