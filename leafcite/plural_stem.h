// The S-stem of a word, under which --fold-plurals lets singular and plural
// meet: the classic rule of three for English plurals, the first that fits.
//
//   ends in "ies", not "eies" or "aies"   "ies" becomes "y"   entries -> entry
//   ends in "es", not "aes", "ees", "oes" the "s" is dropped   boxes -> boxe
//   ends in "s", not "us" or "ss"         the "s" is dropped   sentences -> sentence
//
// A word that no rule fits stays as it is, and so do words of three bytes or
// fewer. (A word that the "es" rule leaves for its exceptions, such as
// «toes», comes to the "s" rule, which drops the same "s".)
#ifndef LEAFCITE_PLURAL_STEM_H_
#define LEAFCITE_PLURAL_STEM_H_

#include <string>
#include <string_view>

namespace leafcite {

// The S-stem of `word` (lower case), written to `out`; returns a view of
// `out`, or of `word` itself when the stem is a prefix of it.
std::string_view s_stem(std::string_view word, std::string& out);

}  // namespace leafcite

#endif  // LEAFCITE_PLURAL_STEM_H_
