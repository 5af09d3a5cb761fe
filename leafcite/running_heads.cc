#include "running_heads.h"

#include <cstring>
#include <deque>
#include <memory>

#include "fd_io.h"
#include "page_text.h"
#include "unicode_rules.h"

namespace leafcite {

namespace {

using page_text::is_letter;
using page_text::is_white_space;

// A word made only of digits, or only of the letters of roman numerals: a
// page number, which changes from page to page.
bool is_page_number(std::string_view word) {
  bool digits = true;
  bool roman = true;
  for (const char c : word) {
    digits = digits && c >= '0' && c <= '9';
    roman = roman && std::strchr("ivxlcdm", c) != nullptr && c != '\0';
  }
  return digits || roman;
}

bool holds_letter(std::string_view line, bool unicode) {
  for (const char c : line) {
    if (is_letter(static_cast<unsigned char>(c))) return true;
  }
  return unicode && page_text::holds_unicode_letter(line);
}

// The candidates of one page.
struct page_lines {
  bool has_lines = false;  // some line holds a letter
  std::string first_key;
  index_span first_span;
  std::string last_key;
  index_span last_span;
};

class head_finder {
 public:
  head_finder(byte_spans& heads, bool unicode) : heads_(heads), unicode_(unicode) {}

  bool has_first() const { return page_.has_lines; }

  // The first line of the current page that holds a letter, from byte
  // `first` of the text.
  void set_first(std::string_view line, std::uint64_t first) {
    page_.has_lines = true;
    page_.first_key = line_key(line);
    page_.first_span = {first, first + line.size() - 1};
  }

  // A line of the current page that holds a letter and comes after every
  // line given before.
  void set_last(std::string_view line, std::uint64_t first) {
    last_line_.assign(line);
    page_.last_span = {first, first + line.size() - 1};
  }

  bool holds_letter(std::string_view line) const { return leafcite::holds_letter(line, unicode_); }

  void on_page_end() {
    if (page_.has_lines) page_.last_key = line_key(last_line_);
    window_.push_back(std::move(page_));
    page_ = page_lines();
    ++pages_;
    // A page is judged once the two after it are known.
    while (judged_ + 2 < pages_) judge(judged_++);
    while (base_ + 2 < judged_) {
      window_.pop_front();
      ++base_;
    }
  }

  void finish() {
    while (judged_ < pages_) judge(judged_++);
  }

 private:
  const page_lines& at(std::uint64_t page) const { return window_[page - base_]; }

  // True when `key` is that of the first (or last) line of a page one or two
  // away from `page`.
  bool repeated(std::uint64_t page, const std::string& key, bool first) const {
    if (key.empty()) return false;
    for (const std::int64_t step : {-2, -1, 1, 2}) {
      if (step < 0 && page < static_cast<std::uint64_t>(-step)) continue;
      const std::uint64_t other = page + static_cast<std::uint64_t>(step);
      if (other < base_ || other >= pages_) continue;
      const page_lines& lines = at(other);
      if (lines.has_lines && (first ? lines.first_key : lines.last_key) == key) return true;
    }
    return false;
  }

  void judge(std::uint64_t page) {
    const page_lines& lines = at(page);
    if (!lines.has_lines) return;
    const bool head = repeated(page, lines.first_key, true);
    const bool foot = repeated(page, lines.last_key, false);
    if (lines.first_span == lines.last_span) {
      if (head || foot) heads_.push_back(lines.first_span);
      return;
    }
    if (head) heads_.push_back(lines.first_span);
    if (foot) heads_.push_back(lines.last_span);
  }

  byte_spans& heads_;
  const bool unicode_;
  page_lines page_;
  std::string last_line_;          // the last line with a letter, kept
  std::string_view last_view_;     // or still in the block, when not null
  std::deque<page_lines> window_;  // the pages from base_ on
  std::uint64_t base_ = 0;
  std::uint64_t pages_ = 0;   // pages ended so far
  std::uint64_t judged_ = 0;  // pages judged so far
};

}  // namespace

std::string line_key(std::string_view line) {
  std::string key;
  std::string word;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && !is_white_space(static_cast<unsigned char>(line[i]))) {
      word.push_back(static_cast<char>(page_text::to_lower(static_cast<unsigned char>(line[i]))));
      continue;
    }
    if (!word.empty() && !is_page_number(word)) {
      if (!key.empty()) key.push_back(' ');
      key += word;
    }
    word.clear();
  }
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
      const void* ff = std::memchr(data + pos, page_text::kFormfeed, n - pos);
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

page_text::read_status find_running_heads(int fd, byte_spans& heads, bool unicode,
                                          std::size_t block_size) {
  head_finder finder(heads, unicode);
  page_reader reader(finder);
  std::unique_ptr<char[]> block(new char[block_size]);
  bool any_read = false;
  for (;;) {
    const ssize_t got = page_text::read_block(fd, block.get(), block_size);
    if (got < 0) {
      if (!any_read) return page_text::read_status::unreadable;
      reader.finish();
      return page_text::read_status::read_error;
    }
    any_read = true;
    if (got == 0) break;
    reader.on_block(block.get(), static_cast<std::size_t>(got));
  }
  reader.finish();
  return page_text::read_status::ok;
}

}  // namespace leafcite
