// What a PDF knows of its text beyond the characters: the words set in
// another font than the page's body font or in a larger size, and the
// document outline. Read beside the page text, on the same threads, when a
// reader asks for it; page text that is not a PDF has none. The page text
// itself stays byte for byte what it is without it.
#ifndef PAGETEXT_TYPOGRAPHY_H_
#define PAGETEXT_TYPOGRAPHY_H_

#include <cstdint>
#include <string>
#include <vector>

namespace page_text {

// The kind of a font, told by its name (its six-letter subset prefix
// `ABCDEF+` left out): a monospace (code) font, a bold or an italic one,
// or the page's body font and any other.
enum class font_style : unsigned char { body, mono, bold, italic };

// A word of the PDF's text layer that stands out: not in the page's body
// font, or larger than the body size.
struct styled_word {
  std::string text;                     // as the text layer gives it, UTF-8
  font_style style = font_style::body;  // body here means only larger
  bool larger = false;                  // set above the page's body size (a heading)
  bool continues = false;  // directly after the previous word of its page's list, on the
                           // same line and in the same style: the two read as one phrase
  // On the page's first (last) line of words that holds a letter: where a
  // running head (foot) stands.
  bool first_line = false;
  bool last_line = false;
  // On a line of words all in a code font: a line of a program listing,
  // where a code word inside a line of prose is the text talking about it;
  // and in a block, the line before or after it one too (page_fonts.h).
  bool listing = false;
  bool listing_block = false;
};

// A page's first and last line of words that hold a letter, each its words
// joined by single blanks (the same line when the page has one; empty when
// it has none): what running heads and feet are told by.
struct edge_lines {
  std::string first;
  std::string last;
};

// An item of the document outline (bookmarks), in document order.
struct outline_item {
  std::string title;       // UTF-8
  unsigned depth = 0;      // 0 for a top-level item
  std::int64_t page = -1;  // index from 0 of the page it points to; -1 when none
};

struct document_typography {
  // One list per page, in page order, each in reading order.
  std::vector<std::vector<styled_word>> pages;
  std::vector<edge_lines> edges;  // one for each page
  std::vector<outline_item> outline;
};

}  // namespace page_text

#endif  // PAGETEXT_TYPOGRAPHY_H_
