#include "running_heads.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "fd_io.h"
#include "page_text.h"
#include "unicode_rules.h"

namespace page_text {

namespace {

// The letters of roman numerals: a word made only of them, or only of
// digits, is a page number, which changes from page to page.
constexpr std::array<bool, 256> kRomanLetter = [] {
  std::array<bool, 256> table{};
  for (const char c : std::string_view("ivxlcdm")) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

bool line_holds_letter(std::string_view line, bool unicode) {
  for (const char c : line) {
    if (is_letter(static_cast<unsigned char>(c))) return true;
  }
  return unicode && holds_unicode_letter(line);
}

bool is_page_number(std::string_view word) {
  bool digits = true;
  bool roman = true;
  for (const char c : word) {
    const auto b = static_cast<unsigned char>(c);
    digits = digits && b >= '0' && b <= '9';
    roman = roman && kRomanLetter[to_lower(b)];
  }
  return digits || roman;
}

// Cuts lines into words at the white space of the word rules: white-space
// bytes and the bytes of --split-at under the byte rules; under the Unicode
// rules white-space characters of any length and the characters of
// --split-at, read character by character.
class line_words {
 public:
  explicit line_words(const word_rules& rules)
      : unicode_(rules.unicode), split_(rules.unicode_split) {
    for (unsigned c = 0; c < 256; ++c) white_[c] = is_white_space(static_cast<unsigned char>(c));
    for (const unsigned char b : rules.split_bytes) white_[b] = true;
    for (const unsigned char b : rules.unicode_split.ascii) white_[b] = true;
  }

  // The character at line[pos]: its length, and whether it is white space.
  struct step {
    std::size_t length;
    bool white;
  };
  step at(std::string_view line, std::size_t pos) const {
    const auto b = static_cast<unsigned char>(line[pos]);
    if (!unicode_ || b < 0x80) return {1, white_[b]};
    const utf8_char c =
        decode_utf8(reinterpret_cast<const unsigned char*>(line.data()) + pos, line.size() - pos);
    if (!c.valid) return {1, split_.invalid_bytes[b]};
    const bool white = unicode_char_class(c.code) == char_class::white ||
                       std::binary_search(split_.others.begin(), split_.others.end(), c.code);
    return {c.length, white};
  }

  // The next word of `line` from `pos` on that is not a page number, as it
  // stands in the line; empty at the end of the line.
  std::string_view next_key_word(std::string_view line, std::size_t& pos) const {
    for (;;) {
      step s{};
      while (pos < line.size() && (s = at(line, pos)).white) pos += s.length;
      if (pos == line.size()) return {};
      const std::size_t start = pos;
      while (pos < line.size() && !(s = at(line, pos)).white) pos += s.length;
      const std::string_view word = line.substr(start, pos - start);
      if (!is_page_number(word)) return word;
    }
  }

  // True when the keys of lines `a` and `b` are equal. The keys are never
  // made: the words are compared as they are read, so two lines that differ
  // early (nearly all of them) cost a few bytes each.
  bool same_key(std::string_view a, std::string_view b) const {
    std::size_t i = 0;
    std::size_t k = 0;
    for (;;) {
      const std::string_view x = next_key_word(a, i);
      const std::string_view y = next_key_word(b, k);
      if (x.size() != y.size()) return false;
      if (x.empty()) return true;
      for (std::size_t n = 0; n < x.size(); ++n) {
        if (to_lower(static_cast<unsigned char>(x[n])) !=
            to_lower(static_cast<unsigned char>(y[n]))) {
          return false;
        }
      }
    }
  }

  // A short sign of a line's key: its first word's first eight bytes,
  // lower-cased, and its length; 0 for an empty key. Lines of different
  // signs have different keys, so most pairs of lines are told apart by it
  // alone.
  std::uint64_t key_sign(std::string_view line) const {
    std::size_t pos = 0;
    const std::string_view word = next_key_word(line, pos);
    if (word.empty()) return 0;
    std::uint64_t sign = word.size() < 255 ? word.size() : 255;
    for (std::size_t i = 0; i < word.size() && i < 7; ++i) {
      sign = (sign << 8) | to_lower(static_cast<unsigned char>(word[i]));
    }
    return sign;
  }

 private:
  const bool unicode_;
  const unicode_split_chars& split_;
  std::array<bool, 256> white_{};
};

// The candidates of one page: its first and last lines with a letter, as
// they stand in the text (the same line when it has only one).
struct page_lines {
  bool has_lines = false;  // some line holds a letter
  std::string first;
  std::uint64_t first_sign = 0;  // key_sign of the first line
  byte_span first_span;
  std::string last;
  std::uint64_t last_sign = 0;
  byte_span last_span;
};

class head_finder {
 public:
  head_finder(byte_spans& heads, const word_rules& rules)
      : heads_(heads), unicode_(rules.unicode), words_(rules) {}

  bool has_first() const { return current().has_lines; }

  // The first line of the current page that holds a letter, from byte
  // `first` of the text.
  void set_first(std::string_view line, std::uint64_t first) {
    page_lines& page = current();
    page.has_lines = true;
    page.first.assign(line);
    page.first_sign = words_.key_sign(line);
    page.first_span = {first, first + line.size() - 1};
  }

  // A line of the current page that holds a letter and comes after every
  // line given before.
  void set_last(std::string_view line, std::uint64_t first) {
    last_line_.assign(line);
    current().last_span = {first, first + line.size() - 1};
  }

  bool holds_letter(std::string_view line) const { return line_holds_letter(line, unicode_); }

  void on_page_end() {
    page_lines& page = current();
    if (page.has_lines) {
      page.last.swap(last_line_);
      page.last_sign = words_.key_sign(page.last);
    }
    ++pages_;
    // A page is judged once the two after it are known; the slot of the
    // page after those is free again (its strings keep their room).
    while (judged_ + 2 < pages_) judge(judged_++);
    current().has_lines = false;
  }

  void finish() {
    while (judged_ < pages_) judge(judged_++);
  }

 private:
  // The pages from judged_ - 2 to pages_ stay in the ring.
  static constexpr std::uint64_t kRing = 8;
  page_lines& current() { return ring_[pages_ % kRing]; }
  const page_lines& current() const { return ring_[pages_ % kRing]; }
  const page_lines& at(std::uint64_t page) const { return ring_[page % kRing]; }

  // True when the first (or last) line of `page` has the key of the first
  // (or last) line of a page one or two away from it.
  bool repeated(std::uint64_t page, bool first) const {
    const page_lines& lines = at(page);
    const std::uint64_t sign = first ? lines.first_sign : lines.last_sign;
    if (sign == 0) return false;
    const std::string& line = first ? lines.first : lines.last;
    for (const std::int64_t step : {-2, -1, 1, 2}) {
      if (step < 0 && page < static_cast<std::uint64_t>(-step)) continue;
      const std::uint64_t other = page + static_cast<std::uint64_t>(step);
      if (other >= pages_) continue;
      const page_lines& near = at(other);
      if (near.has_lines && (first ? near.first_sign : near.last_sign) == sign &&
          words_.same_key(line, first ? near.first : near.last)) {
        return true;
      }
    }
    return false;
  }

  void judge(std::uint64_t page) {
    const page_lines& lines = at(page);
    if (!lines.has_lines) return;
    const bool head = repeated(page, true);
    const bool foot = repeated(page, false);
    if (lines.first_span == lines.last_span) {
      if (head || foot) heads_.push_back(lines.first_span);
      return;
    }
    if (head) heads_.push_back(lines.first_span);
    if (foot) heads_.push_back(lines.last_span);
  }

  byte_spans& heads_;
  const bool unicode_;
  const line_words words_;
  std::array<page_lines, kRing> ring_{};  // by page index modulo kRing
  std::string last_line_;                 // the last line with a letter so far
  std::uint64_t pages_ = 0;               // pages ended so far
  std::uint64_t judged_ = 0;              // pages judged so far
};

}  // namespace

void line_key(std::string_view line, const word_rules& rules, std::string& key) {
  const line_words words(rules);
  key.clear();
  // Each word is appended as it is read, lower-cased, and taken back when
  // it ends as a page number: one pass over the line and no word copies.
  std::size_t word_start = 0;
  bool in_word = false;
  bool digits = true;
  bool roman = true;
  for (std::size_t i = 0; i <= line.size();) {
    const line_words::step s = i < line.size() ? words.at(line, i) : line_words::step{1, true};
    if (!s.white) {
      if (!in_word) {
        in_word = true;
        digits = roman = true;
        if (!key.empty()) key.push_back(' ');
        word_start = key.size();
      }
      for (const char b : line.substr(i, s.length)) {
        const auto c = static_cast<unsigned char>(b);
        const unsigned char lower = to_lower(c);
        digits = digits && c >= '0' && c <= '9';
        roman = roman && kRomanLetter[lower];
        key.push_back(static_cast<char>(lower));
      }
      i += s.length;
      continue;
    }
    i += s.length;
    if (in_word && (digits || roman)) {
      // The blank in front of the word goes with it.
      key.resize(word_start == 0 ? 0 : word_start - 1);
    }
    in_word = false;
  }
}

std::string line_key(std::string_view line, const word_rules& rules) {
  std::string key;
  line_key(line, rules, key);
  return key;
}

namespace {

// Reads the page text block by block. Of each page only its first and its
// last lines with a letter are wanted, so a page's lines are looked at from
// its start until the first such line, and from its end (or the end of the
// block) backwards until the last one; the lines between are never read.
class page_reader {
 public:
  explicit page_reader(head_finder& finder) : finder_(finder) {}

  // The next `n` bytes of the text.
  void on_block(const char* data, std::size_t n) {
    data_ = data;
    std::size_t pos = 0;
    for (;;) {
      const void* ff = std::memchr(data + pos, kFormfeed, n - pos);
      const std::size_t end =
          ff == nullptr ? n : static_cast<std::size_t>(static_cast<const char*>(ff) - data);
      segment(pos, end, ff != nullptr);
      if (ff == nullptr) break;
      finder_.on_page_end();
      pos = end + 1;
    }
    offset_ += n;
  }

  // The end of the text ends its last page.
  void finish() {
    data_ = "";
    segment(0, 0, true);
    finder_.on_page_end();
    finder_.finish();
  }

 private:
  // The line data_[from, to), joined to the carried start of a line when
  // it begins the segment; with the offset of its first byte.
  std::string_view line(std::size_t from, std::size_t to, std::size_t segment_start,
                        std::uint64_t& first) {
    if (from == segment_start && !carry_.empty()) {
      joined_.assign(carry_).append(data_ + from, to - from);
      first = carry_start_;
      return joined_;
    }
    first = offset_ + from;
    return {data_ + from, to - from};
  }

  // The bytes data_[s, e) of the current page; `page_ends` when a formfeed
  // follows them.
  void segment(std::size_t s, std::size_t e, bool page_ends) {
    std::uint64_t first = 0;
    // Forwards to the first line with a letter, unless it has been found.
    for (std::size_t from = s; !finder_.has_first();) {
      const void* lf = std::memchr(data_ + from, '\n', e - from);
      if (lf == nullptr && !page_ends) break;  // that line is not complete
      const std::size_t to =
          lf == nullptr ? e : static_cast<std::size_t>(static_cast<const char*>(lf) - data_);
      const std::string_view text = line(from, to, s, first);
      if (finder_.holds_letter(text)) finder_.set_first(text, first);
      if (lf == nullptr) break;
      from = to + 1;
    }
    // Backwards from the last complete line to the last with a letter.
    const void* last_lf = memrchr(data_ + s, '\n', e - s);
    const std::size_t complete_end =
        page_ends ? e
                  : (last_lf == nullptr
                         ? s
                         : static_cast<std::size_t>(static_cast<const char*>(last_lf) - data_));
    if (page_ends || last_lf != nullptr) {
      for (std::size_t to = complete_end;;) {
        const void* lf = memrchr(data_ + s, '\n', to - s);
        const std::size_t from =
            lf == nullptr ? s : static_cast<std::size_t>(static_cast<const char*>(lf) - data_) + 1;
        const std::string_view text = line(from, to, s, first);
        if (finder_.holds_letter(text)) {
          finder_.set_last(text, first);
          break;
        }
        if (from == s) break;
        to = from - 1;
      }
    }
    // What is left of an unfinished line waits for the next block.
    if (page_ends) {
      carry_.clear();
    } else if (last_lf != nullptr) {
      const std::size_t from = complete_end + 1;
      carry_.assign(data_ + from, e - from);
      carry_start_ = offset_ + from;
    } else {
      if (carry_.empty()) carry_start_ = offset_ + s;
      carry_.append(data_ + s, e - s);
    }
  }

  head_finder& finder_;
  const char* data_ = nullptr;
  std::uint64_t offset_ = 0;  // of data_ in the text
  std::string carry_;         // the start of a line that runs over a block end
  std::uint64_t carry_start_ = 0;
  std::string joined_;
};

}  // namespace

read_status find_running_heads(int fd, const word_rules& rules, byte_spans& heads,
                               std::size_t block_size) {
  head_finder finder(heads, rules);
  page_reader reader(finder);
  std::unique_ptr<char[]> block(new char[block_size]);
  bool any_read = false;
  for (;;) {
    const ssize_t got = read_block(fd, block.get(), block_size);
    if (got < 0) {
      if (!any_read) return read_status::unreadable;
      reader.finish();
      return read_status::read_error;
    }
    any_read = true;
    if (got == 0) break;
    reader.on_block(block.get(), static_cast<std::size_t>(got));
  }
  reader.finish();
  return read_status::ok;
}

}  // namespace page_text
