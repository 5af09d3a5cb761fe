/*
 * Builds each message as one string and writes it straight to the standard error descriptor, after
 * flushing stdio's standard output so that the two keep their order. The usage text is built apart
 * from its writing, so that `--help` can send the same text to standard output.
 */
#include "messages.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "fd_io.h"

namespace leafcite {

void write_message(std::string_view line, std::uint64_t times) {
  std::fflush(stdout);
  // The newline makes the size at least 1, so the division below is always defined.
  std::string text(line);
  text += '\n';
  if (times == 1) {
    page_text::write_all(STDERR_FILENO, text.data(), text.size());
    return;
  }
  // Many copies go out in large writes, each holding whole lines.
  const std::uint64_t per_write = std::max<std::uint64_t>(1, (std::size_t{1} << 16) / text.size());
  std::string block;
  // Zero `times` leaves the block empty and writes nothing. A 40-byte text gives 1638 copies per
  // block, so 5000 copies take three full writes and one of 86.
  for (std::uint64_t i = 0; i < std::min(per_write, times); ++i) block += text;
  for (std::uint64_t left = times; left > 0;) {
    const std::uint64_t now = std::min(left, per_write);
    page_text::write_all(STDERR_FILENO, block.data(), static_cast<std::size_t>(now) * text.size());
    left -= now;
  }
}

std::string usage_text() {
  static constexpr std::string_view kUsage[] = {
      "leafcite 1.0, Create Index-like Page References from Keywords",
      "",
      "   leafcite requires two or three arguments: ",
      "      <doc. text fn> <keywords fn> [<doc. data fn>]",
      "   where: ",
      "      <doc. text fn> is the name of a text file with formfeed (0x0c)",
      "         page delimiters, as created by xpdf's pdftotext, for example.",
      "      <keywords fn> is the name of a text file of keywords, as ",
      "         created by termsift.  Use a hyphen (-) to take keywords",
      "         from stdin.",
      "      <doc. data fn> is the name of a text file of document data,",
      "         as created by docwright's dump_data operation.  This is used",
      "         to adjust document page numbers.",
      "",
      "   See Also: termsift, docwright",
      "",
  };
  std::string text;
  // Table entries carry no newline of their own; an empty entry becomes a blank line.
  for (std::string_view line : kUsage) text.append(line).append("\n");
  return text;
}

void write_usage() {
  std::fflush(stdout);
  const std::string text = usage_text();
  page_text::write_all(STDERR_FILENO, text.data(), text.size());
}

}  // namespace leafcite
