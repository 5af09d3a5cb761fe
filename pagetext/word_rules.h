// The word rules in force for a run: the byte rules of page_text.h (the
// default), or the Unicode rules of unicode_rules.h (--unicode), and the
// characters of --split-at, which are white space in addition to the
// classes of either.
#ifndef PAGETEXT_WORD_RULES_H_
#define PAGETEXT_WORD_RULES_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "long_options.h"
#include "unicode_rules.h"

namespace page_text {

struct word_rules {
  bool unicode = false;
  // Byte rules: the bytes of --split-at.
  std::vector<unsigned char> split_bytes;
  // Unicode rules: the characters of --split-at.
  unicode_split_chars unicode_split;
};

// The rules for `unicode` and the --split-at value `split_at` (bytes under
// the byte rules, UTF-8 characters under the Unicode rules; empty changes
// nothing), or nothing when `split_at` holds a letter of those rules.
std::optional<word_rules> make_word_rules(bool unicode, std::string_view split_at);

// True when `rules` are the byte rules without --split-at characters.
bool are_byte_rules(const word_rules& rules);

// The rules that the options `uses` ask for: --unicode, and the last
// --split-at=CHARS. When CHARS holds a letter of those rules, nothing, and
// `fault` is set to "letters cannot split words: CHARS".
std::optional<word_rules> word_rules_of(std::span<const option_use> uses, std::string& fault);

// True when the options `uses` hold --unicode, which decides the rules of
// the whole command line wherever it stands.
bool asks_unicode(std::span<const option_use> uses);

// The check of one --split-at=CHARS, `use`, as the options are read in
// order: "letters cannot split words: CHARS" when CHARS holds a letter of
// the rules that `unicode` chooses, else empty.
std::string split_at_fault(const option_use& use, bool unicode);

}  // namespace page_text

#endif  // PAGETEXT_WORD_RULES_H_
