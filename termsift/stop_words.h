// Stop-word lists for --stop-words: a file of the user's, or one of the
// lists built in from share/stop-words/.
//
//   list    line*
//   line    "#" anything          skipped (only the very first byte counts)
//         | raw-word*             raw words split at white space, as in the
//                                 page text
//
// Every raw word becomes a stop word as it would become a token of the
// page text under the rules in force: trimmed to its letters, lower-cased
// or normalised, and kept only when it has at least two characters.
#ifndef TERMSIFT_STOP_WORDS_H_
#define TERMSIFT_STOP_WORDS_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "word_rules.h"

namespace termsift {

// A list built into the program: its name for --stop-words and its text.
struct builtin_stop_list {
  std::string_view name;
  std::string_view text;
};

// english, german, french and spanish, made from share/stop-words/ when the
// program is built.
extern const std::array<builtin_stop_list, 4> kBuiltinStopLists;

// The stop words of a list's `text` under `rules`, each once, in the order
// in which they first occur.
std::vector<std::string> stop_words_of_text(std::string_view text,
                                            const page_text::word_rules& rules);

enum class stop_words_status {
  ok,
  unreadable,  // the file cannot be opened or read
  empty,       // the list gives no stop word
};

// Fills `words` with the stop words that --stop-words=`value` names: the
// list built in under that name, or else the file of that name.
stop_words_status read_stop_words(std::string_view value, const page_text::word_rules& rules,
                                  std::vector<std::string>& words);

}  // namespace termsift

#endif  // TERMSIFT_STOP_WORDS_H_
