#include "page_lines.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "line_shapes.h"

namespace leafcite {

void page_line_reader::add(const char* data, std::size_t size) {
  std::size_t pos = 0;
  if (after_cr_ && size > 0) {
    after_cr_ = false;
    if (data[0] == '\n') pos = 1;
  }
  while (pos < size) {
    // The next line end: a line feed found by memchr, unless a carriage
    // return or a formfeed comes first.
    const void* lf = std::memchr(data + pos, '\n', size - pos);
    std::size_t end =
        lf == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(lf) - data);
    for (const char c : {'\r', '\f'}) {
      const void* other = std::memchr(data + pos, c, end - pos);
      if (other != nullptr) end = static_cast<std::size_t>(static_cast<const char*>(other) - data);
    }
    const std::size_t part = end - pos;
    if (kept_.size() < kLineKeep)
      kept_.append(data + pos, std::min(part, kLineKeep - kept_.size()));
    size_ += part;
    if (end == size) return;
    const char c = data[end];
    pos = end + 1;
    end_line();
    if (c == '\f') {
      pages_.emplace_back();
      line_ = 0;
    } else if (c == '\r') {
      if (pos == size) {
        after_cr_ = true;
      } else if (data[pos] == '\n') {
        ++pos;
      }
    }
  }
}

void page_line_reader::finish() { end_line(); }

std::span<const line_place> page_line_reader::headings_on(std::uint64_t page) {
  // The dropped ones are erased in bulk, so that dropping stays linear.
  if (first_heading_ > 64 && first_heading_ * 2 > headings_.size()) {
    headings_.erase(headings_.begin(),
                    headings_.begin() + static_cast<std::ptrdiff_t>(first_heading_));
    first_heading_ = 0;
  }
  while (first_heading_ < headings_.size() && headings_[first_heading_].page < page) {
    ++first_heading_;
  }
  std::size_t end = first_heading_;
  while (end < headings_.size() && headings_[end].page == page) ++end;
  return std::span<const line_place>(headings_).subspan(first_heading_, end - first_heading_);
}

void page_line_reader::end_line() {
  const std::string_view kept(kept_);
  const std::string_view text = page_text::trimmed_line(kept);
  const std::size_t size = size_;
  const std::uint32_t line = line_++;
  if (!text.empty()) {
    page_shape& page = pages_.back();
    ++page.lines;
    const bool whole = kept.size() == size;
    const bool after_bare_number = after_bare_number_;
    after_bare_number_ = whole && page_text::is_bare_number_line(text);
    if (whole && page_text::is_leader_line(kept)) {
      ++page.leader_lines;
    } else if (whole && page_text::looks_like_heading(text, after_bare_number)) {
      ++page.heading_lines;
      headings_.push_back({pages_.size() - 1, line});
    }
  }
  kept_.clear();
  size_ = 0;
}

}  // namespace leafcite
