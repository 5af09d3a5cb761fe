// leafcite's messages and usage text on standard error.
//
// Standard output is written through stdio with a large buffer, yet the two
// streams must interleave as if standard output were flushed at every
// newline (as seen when both go to one file). So every message flushes
// standard output first, and is then written as whole lines.
#ifndef LEAFCITE_MESSAGES_H_
#define LEAFCITE_MESSAGES_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace leafcite {

// Flushes standard output, then writes `line` and a newline to standard
// error, `times` times over (a message repeated once per page can come
// thousands of times).
void write_message(std::string_view line, std::uint64_t times = 1);

// The 16-line usage text, each line ending in a newline.
std::string usage_text();

// Writes the usage text to standard error, after flushing standard output.
void write_usage();

}  // namespace leafcite

#endif  // LEAFCITE_MESSAGES_H_
