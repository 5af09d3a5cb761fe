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
  // Carriage returns are rare: the block is searched for one once. The
  // next formfeed is searched for only when passed.
  const bool any_cr = std::memchr(data + pos, '\r', size - pos) != nullptr;
  auto find = [data, size](std::size_t from, char c) {
    const void* found = std::memchr(data + from, c, size - from);
    return found == nullptr ? size
                            : static_cast<std::size_t>(static_cast<const char*>(found) - data);
  };
  std::size_t formfeed = find(pos, '\f');
  while (pos < size) {
    if (formfeed < pos) formfeed = find(pos, '\f');
    std::size_t end = std::min(find(pos, '\n'), formfeed);
    if (any_cr) end = std::min(end, find(pos, '\r'));
    const std::size_t part = end - pos;
    if (end == size) {
      if (kept_.size() < kLineKeep) {
        kept_.append(data + pos, std::min(part, kLineKeep - kept_.size()));
      }
      size_ += part;
      return;
    }
    if (size_ == 0 && kept_.empty()) {
      // A line wholly in the block is looked at where it stands.
      end_line(std::string_view(data + pos, std::min(part, kLineKeep)), part);
    } else {
      if (kept_.size() < kLineKeep) {
        kept_.append(data + pos, std::min(part, kLineKeep - kept_.size()));
      }
      end_line(kept_, size_ + part);
    }
    const char c = data[end];
    pos = end + 1;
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

void page_line_reader::finish() { end_line(kept_, size_); }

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

void page_line_reader::end_line(std::string_view kept, std::size_t size) {
  const std::uint32_t line = line_++;
  const std::string_view text = page_text::trimmed_line(kept);
  if (!text.empty()) {
    page_shape& page = pages_.back();
    ++page.lines;
    const page_text::line_shape shape =
        page_text::shape_of_trimmed_line(kept, text, kept.size() == size, after_bare_number_);
    after_bare_number_ = shape.bare_number;
    if (shape.leader) ++page.leader_lines;
    if (shape.heading) {
      ++page.heading_lines;
      headings_.push_back({pages_.size() - 1, line});
    }
  }
  kept_.clear();
  size_ = 0;
}

}  // namespace leafcite
