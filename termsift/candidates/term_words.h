// Word rules of the candidates report: the plural rule that folds the forms
// of a term together, and the short word lists that its ranking pushes down.
#ifndef TERMSIFT_TERM_WORDS_H_
#define TERMSIFT_TERM_WORDS_H_

#include <string_view>

#include "plural_stem.h"

namespace termsift {

// The plural rule that folds the forms of a term together: the S-stem of
// the shared unit.
using page_text::append_plural_form;
using page_text::plural_form;
using page_text::s_stem;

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
