// The shapes of a line of page text that both programs look for: a section
// heading, a line of a table of contents, a line holding only a section
// number.
//
//   section number  digits with dots between groups and at most one at the
//                   end ("2", "2.3", "1."), or a capital followed by
//                   dot-digit groups ("A.1.2")
//   heading         a line of at most 70 bytes and 9 raw words, not ending
//                   in '.', that begins with a section number and a
//                   capitalised word with no digit after it ("2.3
//                   Installing packages"), or that begins with a capital
//                   right after a bare number line (pdftotext often puts
//                   the number on a line of its own)
//   bare number     a line holding only a section number with a dot
//                   ("2.2.5"), "Chapter N" or "Appendix X"
//   leader line     a contents line: three dots with at most one white-space
//                   byte after each of the first two, and a last raw word of
//                   digits or of the letters of a roman number ("Simple
//                   compilation . . . . 3")
//
// The lines are given trimmed of white space at both ends, except for
// is_leader_line, which trims them itself.
#ifndef PAGETEXT_LINE_SHAPES_H_
#define PAGETEXT_LINE_SHAPES_H_

#include <cstddef>
#include <string_view>

namespace page_text {

// The longest line that can be a heading.
inline constexpr std::size_t kHeadingLineMax = 70;

// `line` without the white space at its ends.
std::string_view trimmed_line(std::string_view line);

// True when `text` is a section number.
bool is_section_number(std::string_view text);

// True when the trimmed, non-empty `text` is a heading; `after_bare_number`
// says that the last non-empty line was a bare number line.
bool looks_like_heading(std::string_view text, bool after_bare_number);

// True when the trimmed, non-empty `text` is a bare number line.
bool is_bare_number_line(std::string_view text);

// True when `line` is a leader line.
bool is_leader_line(std::string_view line);

// What one line is, for a reader that asks of every line of a text.
struct line_shape {
  bool bare_number = false;
  bool leader = false;
  bool heading = false;  // a heading that is no leader line
};

// The shape of the line whose first bytes are `kept` (the whole line when
// `whole`), after a bare number line when `after_bare_number`; the rules
// above, with the bytes at the line's ends looked at first, since most
// lines are none of these.
line_shape shape_of_line(std::string_view kept, bool whole, bool after_bare_number);

}  // namespace page_text

#endif  // PAGETEXT_LINE_SHAPES_H_
