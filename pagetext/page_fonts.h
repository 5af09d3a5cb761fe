// The styled words of a page, told from the fonts of its word boxes: what
// the PDF page source makes of each page's word list when the typography is
// asked for (typography.h). Plain data in, so that the rules are tested
// without a PDF.
//
//   font name    the PDF's name of the font with its six-letter subset
//                prefix ("ABCDEF+") left out
//   body font    the font (name and size) that holds the most characters of
//                the page among those without a style by their name (on a
//                page of program listings the code font holds the most, yet
//                the prose around them is the body), or among all when every
//                font has one; on a tie, the one met first
//   style        mono, bold or italic by the font's name (font_style_of);
//                a word in the body font's name is never styled so
//   larger       set in a size more than kLargerSize times the body size of
//                its page and of the document
//   styled word  a word with a style or larger
//   listing line a line (words each on the line of the one before it) whose
//                words are all in a code font other than the body font: a
//                line of a program listing, not prose that names code; in a
//                block when the line before or after it is one too
#ifndef PAGETEXT_PAGE_FONTS_H_
#define PAGETEXT_PAGE_FONTS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "typography.h"

namespace page_text {

// A word box of a page's word list, in reading order.
struct word_box {
  std::string font;        // the font of its first character, as the PDF names it
  double size = 0;         // font size, in points
  std::size_t length = 0;  // characters
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;  // bounding box
  int rotation = 0;                                   // 0 to 3, quarter turns
  bool letter = false;  // its text holds an ASCII letter or a character beyond ASCII
};

// The words first to end (not included) of a page's list.
struct word_range {
  std::size_t first = 0;
  std::size_t end = 0;
  bool operator==(const word_range&) const = default;
};

// The characters of a page in one font (name without its subset prefix,
// size in tenths of a point).
struct font_tally {
  std::string name;
  std::int64_t size = 0;
  std::size_t characters = 0;
  bool plain = false;  // no style by its name
};

// A word of the list that may stand out: styled by its font, or larger
// than the page's body size. Whether it is larger than the document's body
// size too is decided once every page is in (finish_styled_words).
struct styled_pick {
  std::size_t index = 0;  // in the page's list
  std::string text;       // filled by the caller, for the typography
  font_style style = font_style::body;
  std::int64_t size = 0;       // tenths of a point
  bool after_on_line = false;  // the word before it in the list stands on its line
  bool first_line = false;     // on the page's first line with a letter
  bool last_line = false;      // on the page's last line with a letter
  bool listing = false;        // on a listing line
  bool listing_block = false;  // on a listing line next to another
};

// What a page's word list gives.
struct page_fonts {
  std::vector<font_tally> fonts;  // in the order first met
  std::int64_t body_size = 0;     // of the page's body font, tenths of a point
  std::vector<styled_pick> picks;
  // The page's first and last line that hold a letter (a line: words each
  // on the line of the one before it), empty ranges when none does; and
  // their texts, which the caller fills (edge_lines).
  word_range first_line;
  word_range last_line;
  edge_lines edges;
};

// How much larger than the body size a word must be to count as larger: a
// margin above the jitter of sizes worked out from text matrices, below
// the step from 11 to 12 points of a heading.
inline constexpr double kLargerSize = 1.08;

// `name` without a subset prefix: six capitals and a '+'.
std::string_view font_name_without_subset(std::string_view name);

// The style that the font `name` (without its subset prefix) is named for:
// mono for a monospace (code) font ("Mono", "Courier", "Typewriter",
// "Code", "Consol", and TeX's cmtt, cmitt, cmsltt, sftt, sltt, txtt), bold
// ("Bold", "Black", "Heavy", TeX's cmb and cmbx, sfbx, cmssbx) and italic
// ("Ital", "Oblique", "Slant", TeX's cmti, cmsl, sfti, sfsl), letter case
// ignored; a name that is several is the first of mono, bold, italic. A
// math font ("Math" in its name: its italic sets variables, not words) and
// any other is body.
font_style font_style_of(std::string_view name);

// The fonts of a page whose word list is `words`, and the words that may
// stand out, in list order.
page_fonts read_page_fonts(std::span<const word_box> words);

// The styled words of every page, from the readings of all the pages in
// page order: a word is larger when its size is clearly above the body
// size of its page and of the document (the plain font, name and size,
// that holds the most characters of all the pages; on a tie the one met
// first), so that a page of small print (the names in a chart, a table)
// does not make all the text around it a heading.
// Fills `typography.pages` and `typography.edges`; `pages` is left empty.
void finish_styled_words(std::vector<page_fonts>& pages, document_typography& typography);

}  // namespace page_text

#endif  // PAGETEXT_PAGE_FONTS_H_
