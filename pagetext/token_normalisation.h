// The utf8proc normalisation of a token under the Unicode rules, shared by
// the two files that call utf8proc (unicode_rules.cc, unicode_chars.cc):
// compatibility composition, case folding, default-ignorable characters
// removed, typographic apostrophes and dashes lumped to ASCII, within
// Unicode's versioning stability.
#ifndef PAGETEXT_TOKEN_NORMALISATION_H_
#define PAGETEXT_TOKEN_NORMALISATION_H_

#include <utf8proc.h>

namespace page_text {

inline constexpr auto kTokenNormalisation =
    static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_COMPAT | UTF8PROC_CASEFOLD |
                                   UTF8PROC_IGNORE | UTF8PROC_LUMP | UTF8PROC_STABLE);

}  // namespace page_text

#endif  // PAGETEXT_TOKEN_NORMALISATION_H_
