#include "page_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "line_shapes.h"

namespace leafcite {

namespace {

// The bits of the bytes of data[0, 64) that end a line: line feeds,
// carriage returns and formfeeds.
std::uint64_t line_end_bits(const char* data) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i ff = _mm_set1_epi8('\f');
  std::uint64_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i));
    const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)),
                                      _mm_cmpeq_epi8(v, ff));
    bits |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(ends)))
            << (16 * i);
  }
  return bits;
#else
  std::uint64_t bits = 0;
  for (int i = 0; i < 64; ++i) {
    const char c = data[i];
    if (c == '\n' || c == '\r' || c == '\f') bits |= std::uint64_t{1} << i;
  }
  return bits;
#endif
}

}  // namespace

void page_line_reader::add(const char* data, std::size_t size) {
  std::size_t pos = 0;
  if (after_cr_ && size > 0) {
    after_cr_ = false;
    if (data[0] == '\n') pos = 1;
  }
  // The line ends are found 64 bytes at a time, as bits; the last group
  // of fewer bytes is looked at in a copy padded with bytes that end no
  // line. `pos` is where the current line starts: a line feed before it
  // is the second byte of CR LF, taken with the carriage return.
  for (std::size_t group = pos; group < size; group += 64) {
    std::uint64_t bits;
    if (size - group >= 64) {
      bits = line_end_bits(data + group);
    } else {
      char last[64] = {};
      std::memcpy(last, data + group, size - group);
      bits = line_end_bits(last);
    }
    while (bits != 0) {
      const std::size_t end = group + static_cast<std::size_t>(__builtin_ctzll(bits));
      bits &= bits - 1;
      if (end < pos) continue;
      const std::size_t part = end - pos;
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
  // The start of a line that runs over the end of the block.
  if (pos < size) {
    const std::size_t part = size - pos;
    if (kept_.size() < kLineKeep) {
      kept_.append(data + pos, std::min(part, kLineKeep - kept_.size()));
    }
    size_ += part;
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
