// Line-wise reading of a text input: the keyword source and the document
// data file.
//
// A line is every byte up to a line feed, the line feed not included. A
// carriage return directly in front of the line feed belongs to the line end
// and is dropped too, so CR LF reads as one line end; a carriage return
// anywhere else is an ordinary byte of its line. The last line needs no line
// feed; a line feed at the very end of the input does not start another line.
#ifndef LEAFCITE_LINE_READER_H_
#define LEAFCITE_LINE_READER_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "page_scan.h"

namespace leafcite {

inline constexpr std::size_t kLineBlockSize = std::size_t{1} << 16;

namespace detail {

template <class OnLine>
void report_line(OnLine& on_line, std::string_view line, bool has_line_end) {
  if constexpr (std::is_invocable_v<OnLine&, std::string_view, bool>) {
    on_line(line, has_line_end);
  } else {
    on_line(line);
  }
}

}  // namespace detail

// Reads `fd` to its end and calls `on_line(std::string_view)` for every line,
// in order. The view is valid only during the call. A callback that also
// takes a bool is told whether the line had a line end (only the last line
// of the input can lack one). Returns
// read_status::unreadable when the very first read fails (nothing is
// reported then), read_status::read_error when a later read fails (a read
// error ends the input like its end: the lines before it have been reported,
// and so has the unfinished one, without a line end), and read_status::ok
// otherwise. `block_size` is the read size; tests make it
// tiny to put block ends everywhere. `lead` holds the input's first bytes
// when they were read from `fd` already; they are taken first, as a
// successful first read.
template <class OnLine>
page_text::read_status for_each_line(int fd, OnLine&& on_line,
                                     std::size_t block_size = kLineBlockSize,
                                     std::string_view lead = {}) {
  std::unique_ptr<char[]> block(new char[block_size]);
  std::string carry;  // the start of a line that runs over a block end
  bool any_read = false;
  for (;;) {
    ssize_t got = 0;
    if (!lead.empty()) {
      const std::size_t taken = std::min(lead.size(), block_size);
      std::memcpy(block.get(), lead.data(), taken);
      lead.remove_prefix(taken);
      got = static_cast<ssize_t>(taken);
    } else {
      got = page_text::read_block(fd, block.get(), block_size);
    }
    if (got < 0 && !any_read) return page_text::read_status::unreadable;
    any_read = true;
    if (got <= 0) {
      if (!carry.empty()) detail::report_line(on_line, std::string_view(carry), false);
      return got == 0 ? page_text::read_status::ok : page_text::read_status::read_error;
    }
    const char* p = block.get();
    const char* const end = p + got;
    while (p != end) {
      const auto* lf =
          static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (lf == nullptr) {
        carry.append(p, end);
        break;
      }
      std::string_view line(p, static_cast<std::size_t>(lf - p));
      if (!carry.empty()) {
        carry.append(line);
        line = carry;
      }
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      detail::report_line(on_line, line, true);
      carry.clear();
      p = lf + 1;
    }
  }
}

}  // namespace leafcite

#endif  // LEAFCITE_LINE_READER_H_
