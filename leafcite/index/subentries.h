// --subentries: a keyword line of several words that begins with the words
// of another keyword line («tick alignment», «tick») is written under it,
// as a subentry headed by its own remaining words («alignment»), with its
// own pages. The words are compared as the scan compares them (by their
// S-stems with --fold-plurals). Of several such lines, the one of the
// fewest words is the main entry, so there are two levels at most: with
// «tick», «tick label» and «tick label style» both longer lines stand under
// «tick». A line that is a subentry is not a main entry too.
#ifndef LEAFCITE_SUBENTRIES_H_
#define LEAFCITE_SUBENTRIES_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "index_formats.h"
#include "index_vocabulary.h"

namespace leafcite {

// `entries` (in heading order, as index_entries gives them) with every
// subentry moved behind its main entry, marked by its parent_words; the
// subentries of one entry in byte order of their own words. An entry whose
// main entry has no pages stays a main entry.
std::vector<index_entry> arrange_subentries(const index_vocabulary& vocabulary,
                                            std::vector<index_entry> entries);

// `text` (words joined by single blanks) without its first `words` words.
std::string_view after_words(std::string_view text, std::uint32_t words);

}  // namespace leafcite

#endif  // LEAFCITE_SUBENTRIES_H_
