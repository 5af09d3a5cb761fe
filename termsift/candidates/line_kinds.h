// What a line of page text looks like to the candidates ranking: a heading,
// page furniture, or running text. (Running heads are found apart, by the
// finder of the page-text unit, and are not counted at all.)
//
//   furniture  a contents line (dot leaders, then a page number: "Simple
//              compilation . . . . 3");
//   heading    a line of at most 70 bytes and 9 raw words, not ending in
//              '.', that begins with a section number and a capitalised word
//              with no digit after it ("2.3 Installing packages"), or that
//              begins with a capital right after a line holding only a
//              section number with a dot ("2.2.5"), "Chapter N" or
//              "Appendix X" (pdftotext often puts the number on a line of
//              its own);
//   text       every other line.
//
// A section number is digits with dots between groups and at most one at
// the end ("2", "2.3", "1."), or a capital followed by dot-digit groups
// ("A.1.2").
#ifndef TERMSIFT_LINE_KINDS_H_
#define TERMSIFT_LINE_KINDS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace termsift {

enum class line_kind : std::uint8_t { text = 0, heading = 1, furniture = 2 };

// True when `text` is a section number (see above).
bool is_section_number(std::string_view text);

// Classifies the lines of a document one after another, remembering the
// last non-empty line for the heading rule. A page end does not reset it.
class line_classifier {
 public:
  // The kind of the next line: `kept` its text (kLineKeep bytes at most),
  // `size` its whole length in bytes.
  line_kind classify(std::string_view kept, std::size_t size);

 private:
  bool after_bare_number_ = false;  // the last non-empty line held only a section number
};

}  // namespace termsift

#endif  // TERMSIFT_LINE_KINDS_H_
