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

#include "page_text.h"

namespace page_text {

// The longest line that can be a heading.
inline constexpr std::size_t kHeadingLineMax = 70;

// `line` without the white space at its ends. Inline, as shape_of_line:
// both are asked of every line.
inline std::string_view trimmed_line(std::string_view line) {
  std::size_t first = 0;
  while (first < line.size() && is_white_space(static_cast<unsigned char>(line[first]))) ++first;
  std::size_t end = line.size();
  while (end > first && is_white_space(static_cast<unsigned char>(line[end - 1]))) --end;
  return line.substr(first, end - first);
}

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

// shape_of_line (below) of `kept` for a reader that has trimmed it to `text`
// (trimmed_line) already.
inline line_shape shape_of_trimmed_line(std::string_view kept, std::string_view text, bool whole,
                                        bool after_bare_number) {
  auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  auto is_capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  line_shape shape;
  if (!whole || text.empty()) return shape;
  const char first = text.front();
  const char last = text.back();
  const bool starts_numbered = is_digit(first) || is_capital(first);
  if (text.size() <= 24 && starts_numbered) shape.bare_number = is_bare_number_line(text);
  if (is_digit(last) || last == 'i' || last == 'v' || last == 'x' || last == 'l' || last == 'c') {
    shape.leader = is_leader_line(kept);
  }
  if (!shape.leader && text.size() <= kHeadingLineMax && last != '.' && starts_numbered &&
      (is_digit(first) || after_bare_number || (text.size() > 1 && text[1] == '.'))) {
    shape.heading = looks_like_heading(text, after_bare_number);
  }
  return shape;
}

// The shape of the line whose first bytes are `kept` (the whole line when
// `whole`), after a bare number line when `after_bare_number`; the rules
// above, with the bytes at the line's ends looked at first, since most
// lines are none of these. Inline, so that those lines take no call.
inline line_shape shape_of_line(std::string_view kept, bool whole, bool after_bare_number) {
  return shape_of_trimmed_line(kept, trimmed_line(kept), whole, after_bare_number);
}

}  // namespace page_text

#endif  // PAGETEXT_LINE_SHAPES_H_
