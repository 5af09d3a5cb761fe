// The arguments of termsift's command line.
#ifndef TERMSIFT_COMMAND_LINE_H_
#define TERMSIFT_COMMAND_LINE_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace termsift {

enum class report_style {
  keywords_only,
  frequency,
  reading_order,
  reading_order_repeat,
  all_reports
};

// The report style named exactly (byte for byte, case included) by `name`,
// or nothing for any other text.
std::optional<report_style> parse_report_style(std::string_view name);

// True when `style` writes the reading_order_repeat report, which reads the
// input a second time.
bool rereads_input(report_style style);

// The window size text read as atoi reads it: leading white space, an
// optional sign, then decimal digits up to the first other byte; no digits
// give 0. A value beyond the range of a signed 32-bit integer saturates at
// the nearer end of that range.
std::int32_t parse_window_size(std::string_view text);

}  // namespace termsift

#endif  // TERMSIFT_COMMAND_LINE_H_
