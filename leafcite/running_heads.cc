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

  // One line of the current page, the bytes [first, last] of the text. The
  // view must stay valid until keep_line() or the end of the page, unless
  // `transient`.
  void on_line(std::string_view line, std::uint64_t first, bool transient) {
    if (!holds_letter(line, unicode_)) return;
    const index_span span{first, first + line.size() - 1};
    if (!page_.has_lines) {
      page_.has_lines = true;
      page_.first_key = line_key(line);
      page_.first_span = span;
    }
    // Whether it is the last is known only at the end of the page; it is
    // copied only when its bytes are about to go.
    page_.last_span = span;
    if (transient) {
      last_line_.assign(line);
      last_view_ = {};
    } else {
      last_view_ = line;
    }
  }

  // The bytes of the lines seen so far are about to go.
  void keep_line() {
    if (last_view_.data() == nullptr) return;
    last_line_.assign(last_view_);
    last_view_ = {};
  }

  void on_page_end() {
    if (page_.has_lines) {
      page_.last_key = line_key(last_view_.data() != nullptr ? last_view_ : last_line_);
    }
    last_view_ = {};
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

page_text::read_status find_running_heads(int fd, byte_spans& heads, bool unicode,
                                          std::size_t block_size) {
  head_finder finder(heads, unicode);
  std::unique_ptr<char[]> block(new char[block_size]);
  std::string carry;         // the start of a line that runs over a block end
  std::uint64_t offset = 0;  // of the block in the text
  std::uint64_t line_start = 0;
  bool any_read = false;
  page_text::read_status status = page_text::read_status::ok;
  for (;;) {
    const ssize_t got = page_text::read_block(fd, block.get(), block_size);
    if (got < 0) {
      status = any_read ? page_text::read_status::read_error : page_text::read_status::unreadable;
      break;
    }
    any_read = true;
    if (got == 0) break;
    const char* data = block.get();
    const auto n = static_cast<std::size_t>(got);
    std::size_t pos = 0;
    while (pos < n) {
      // A line ends at a line feed or a formfeed.
      const void* lf = std::memchr(data + pos, '\n', n - pos);
      std::size_t end =
          lf == nullptr ? n : static_cast<std::size_t>(static_cast<const char*>(lf) - data);
      const void* ff = std::memchr(data + pos, page_text::kFormfeed, end - pos);
      if (ff != nullptr) end = static_cast<std::size_t>(static_cast<const char*>(ff) - data);
      if (end == n) {
        carry.append(data + pos, n - pos);
        break;
      }
      std::string_view line(data + pos, end - pos);
      const bool carried = !carry.empty();
      if (carried) {
        carry.append(line);
        line = carry;
      }
      finder.on_line(line, line_start, carried);
      carry.clear();
      if (data[end] == page_text::kFormfeed) finder.on_page_end();
      pos = end + 1;
      line_start = offset + pos;
    }
    finder.keep_line();
    offset += n;
  }
  if (status != page_text::read_status::unreadable) {
    finder.on_line(carry, line_start, true);
    finder.on_page_end();
    finder.finish();
  }
  return status;
}

}  // namespace leafcite
