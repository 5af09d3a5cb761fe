// The pages of the outline's items. poppler's C++ interface gives an
// outline item its title and its children but not where it points (its
// toc_item has no destination), so each item is placed on a page where its
// title is set as a heading: a page whose styled words hold the title's
// words one after another, in larger words (headings) where any page has
// them so, else in any styled words. A page that holds the titles of more
// than kTitlesOnAHeadingPage items is a table of contents, and is passed
// over. An outline follows the document, so
// of these pages the items take those of a longest chain whose pages never
// go back (each item at most one); among such chains, each item takes the
// latest page it can, since a table of contents, whose entries may be set
// as the headings are, comes before the headings it lists. An item outside
// the chain, or whose title is found nowhere, keeps page -1. An item that
// points to a page that is not in the document (a PDF cut short) cannot be
// told, and is placed where its title is found.
//
// Words are compared as the raw words of the text (cut at white space),
// with ASCII letters lower-cased, the bytes other than letters and digits
// at either end left out, text beyond ASCII normalised as the Unicode word
// rules normalise a token (so a ligature matches its letters); words that
// hold no letter (section numbers) are passed over on both sides.
#ifndef PAGETEXT_OUTLINE_PAGES_H_
#define PAGETEXT_OUTLINE_PAGES_H_

#include <cstddef>

#include "typography.h"

namespace page_text {

// The most titles that a page of headings holds: short sections put a few
// on one page, a table of contents puts dozens.
inline constexpr std::size_t kTitlesOnAHeadingPage = 10;

// Sets the page of every item of `typography.outline` from the styled words
// of `typography.pages`, as above.
void find_outline_pages(document_typography& typography);

}  // namespace page_text

#endif  // PAGETEXT_OUTLINE_PAGES_H_
