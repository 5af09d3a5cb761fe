// What a line of page text looks like to the candidates ranking: a heading,
// page furniture, or running text.
//
//   furniture  a contents line (dot leaders, then a page number: "Simple
//              compilation . . . . 3"), or a running head: a line of at most
//              100 bytes that, with its digits dropped, its letters
//              lower-cased and its white space closed up, stands among the
//              first two or the last two non-empty lines of at least three
//              pages ("Chapter 2: Installing R", "10 R Installation");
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
#include <unordered_map>
#include <vector>

namespace termsift {

enum class line_kind : std::uint8_t { text = 0, heading = 1, furniture = 2 };

// The key of a line for the running-head test: a hash of its text with its
// digits dropped, its letters lower-cased and its white space closed up to
// single blanks, trimmed; 0 for a line of more than 100 bytes (`size`) or
// one that leaves nothing. `kept` is the line's text (at least its first
// 100 bytes).
std::uint64_t running_head_key(std::string_view kept, std::size_t size);

// True when `text` is a section number (see above).
bool is_section_number(std::string_view text);

// The running-head keys of a document and how many pages have each at an
// edge: filled page by page, read by the classifier.
struct running_heads {
  std::unordered_map<std::uint64_t, std::uint32_t> pages_with_key;

  // Counts the keys of one page's edge lines, each once (0 is no key).
  void add_page(const std::uint64_t* keys, std::size_t count);
};

// The keys that stand at an edge of three pages or more, in a small
// open-addressing set, since every line of the second reading is looked up.
class running_head_set {
 public:
  explicit running_head_set(const running_heads& heads);
  bool empty() const { return count_ == 0; }
  bool holds(std::uint64_t key) const {
    if (key == 0) return false;
    for (std::uint64_t i = key & mask_;; i = (i + 1) & mask_) {
      if (slots_[i] == key) return true;
      if (slots_[i] == 0) return false;
    }
  }

 private:
  std::vector<std::uint64_t> slots_;
  std::uint64_t mask_ = 0;
  std::size_t count_ = 0;
};

// Classifies the lines of a document one after another, remembering the
// last non-empty line for the heading rule. A page end does not reset it.
class line_classifier {
 public:
  explicit line_classifier(const running_heads& heads) : heads_(heads) {}

  // The kind of the next line: `kept` its text (kLineKeep bytes at most),
  // `size` its whole length in bytes.
  line_kind classify(std::string_view kept, std::size_t size);

 private:
  running_head_set heads_;
  bool after_bare_number_ = false;  // the last non-empty line held only a section number
};

}  // namespace termsift

#endif  // TERMSIFT_LINE_KINDS_H_
