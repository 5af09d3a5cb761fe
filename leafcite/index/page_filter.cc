/*
 * Blanks page spans and byte spans in a text that arrives as consecutive blocks. The offset, the
 * page index and a cursor into each span list carry over between calls, so apply makes one forward
 * pass.
 */
#include "page_filter.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "page_text.h"

namespace leafcite {

// Both lists are held by reference and must outlive the filter.
page_filter::page_filter(const page_set& skipped_pages, const byte_spans& blanked)
    : pages_(skipped_pages), spans_(blanked) {}

void page_filter::apply(char* data, std::size_t size) {
  const std::uint64_t begin = offset_;
  const std::uint64_t end = begin + size;
  offset_ = end;

  // Byte spans first: they never hold a formfeed.
  while (next_byte_span_ < spans_.size() && spans_[next_byte_span_].first < end) {
    const page_text::byte_span& span = spans_[next_byte_span_];
    // A span's last byte is inclusive: {6, 7} in a block of offsets 4 to 7 gives from 6, to 8.
    const std::uint64_t from = std::max(span.first, begin);
    const std::uint64_t to = std::min(span.last + 1, end);
    if (from < to) std::memset(data + (from - begin), ' ', static_cast<std::size_t>(to - from));
    if (span.last + 1 > end) break;  // it goes on in the next block
    ++next_byte_span_;
  }

  if (pages_.empty()) return;
  std::size_t pos = 0;
  while (pos < size) {
    while (next_page_span_ < pages_.size() && pages_[next_page_span_].last < page_) {
      ++next_page_span_;
    }
    const void* found = std::memchr(data + pos, page_text::kFormfeed, size - pos);
    const std::size_t page_end =
        found == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(found) - data);
    if (next_page_span_ < pages_.size() && pages_[next_page_span_].first <= page_) {
      std::memset(data + pos, ' ', page_end - pos);
    }
    if (found == nullptr) break;
    // The index moves on at a formfeed alone, so a page cut by a block end keeps it into the next
    // call.
    ++page_;
    pos = page_end + 1;
  }
}

}  // namespace leafcite
