// The pages of the outline's items. poppler's C++ interface gives an
// outline item its title and its children but not where it points (its
// toc_item has no destination), so each item is found on the page where
// its title is set as a heading: the page whose styled words hold the
// title's words one after another, larger words (headings) before any
// other styled words (a table of contents sets its entries in the body size,
// some of them bold), looked for from the page of the item before it
// onwards, since an outline follows the document, and then from the start.
// An item whose title is found nowhere keeps page -1.
//
// Words are compared as the raw words of the text (cut at white space),
// with ASCII letters lower-cased, the bytes other than letters and digits
// at either end left out, text beyond ASCII normalised as the Unicode word
// rules normalise a token (so a ligature matches its letters); words that
// hold no letter (section numbers) are passed over on both sides.
#ifndef PAGETEXT_OUTLINE_PAGES_H_
#define PAGETEXT_OUTLINE_PAGES_H_

#include "typography.h"

namespace page_text {

// Sets the page of every item of `typography.outline` from the styled words
// of `typography.pages`, as above.
void find_outline_pages(document_typography& typography);

}  // namespace page_text

#endif  // PAGETEXT_OUTLINE_PAGES_H_
