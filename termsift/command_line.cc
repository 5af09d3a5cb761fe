/*
 * Turns the arguments of termsift into settings and answers questions about the report styles.
 * read_command_line lets the shared options layer split the arguments, walks the options in order,
 * builds the word rules and passes the positional arguments on as text. A bad option value ends
 * the walk with a message in the result. The style name and the window size have parsers of their
 * own, which read_command_line does not call.
 */
#include "command_line.h"

#include <array>
#include <limits>
#include <string>
#include <utility>

#include "jobs.h"
#include "long_options.h"
#include "page_text.h"

namespace termsift {

std::optional<report_style> parse_report_style(std::string_view name) {
  // The size has to match the entries: a spare one would pair an empty name with the first style,
  // keywords_only, and an empty argument would then be accepted.
  static constexpr std::array<std::pair<std::string_view, report_style>, 6> kStyles = {{
      {"keywords_only", report_style::keywords_only},
      {"frequency", report_style::frequency},
      {"reading_order", report_style::reading_order},
      {"reading_order_repeat", report_style::reading_order_repeat},
      {"all_reports", report_style::all_reports},
      {"candidates", report_style::candidates},
  }};
  for (const auto& [text, style] : kStyles) {
    if (name == text) return style;
  }
  return std::nullopt;
}

// all_reports counts as true in this test and in the two below, since it includes the reports they
// ask about; candidates is false in all three. A new style needs a decision in each of them.
bool rereads_input(report_style style) {
  return style == report_style::reading_order_repeat || style == report_style::all_reports;
}

bool needs_keywords_by_count(report_style style) {
  return style == report_style::keywords_only || style == report_style::frequency ||
         style == report_style::all_reports;
}

bool needs_keyword_set(report_style style) {
  return style == report_style::reading_order || style == report_style::reading_order_repeat ||
         style == report_style::all_reports;
}

std::int32_t parse_window_size(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && page_text::is_white_space(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  // One sign at most is consumed, so "+-3" stops at the "-" and gives 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate the magnitude, capped just past the largest value either sign
  // can take, so that any number of digits gives a saturated result.
  constexpr std::int64_t kCap = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping at each digit keeps the next step small: at most 2147483648 * 10 + 9, which fits
    // easily in 64 bits.
    if (value > kCap) value = kCap;
  }
  // The cap is 2147483648, whose negative is exactly the lowest 32-bit value, so no adjustment is
  // needed on this side. The positive side has to step back by one.
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(value == kCap ? kCap - 1 : value);
}

namespace {

using page_text::option_value;

// The loop in read_command_line reads the values of "jobs" and "top" without testing that they are
// there, so both have to stay marked as required.
constexpr std::array<page_text::known_option, 8> kKnownOptions = {{
    {"help", option_value::none},
    {"version", option_value::none},
    {"unicode", option_value::none},
    {"split-at", option_value::required},
    {"stop-words", option_value::required},
    {"top", option_value::required},
    {"details", option_value::none},
    {"jobs", option_value::required},
}};

// The option's argument up to its first "=".
std::string_view option_name(const page_text::option_use& use) {
  // Without a "=", find gives npos and substr keeps the whole argument: "--top=5" becomes "--top",
  // "--details" stays as it is.
  return use.argument.substr(0, use.argument.find('='));
}

}  // namespace

// The default of 1000 quoted for --top repeats the initial value of options::top, so the two have
// to change together.
const std::string_view kOptionHelp =
    "   Options, before the arguments:\n"
    "      --help                  print this text and exit\n"
    "      --version               print the version and exit\n"
    "      --unicode               UTF-8 text: letters of every script, words normalised\n"
    "      --split-at=CHARS        the characters of CHARS are white space too\n"
    "      --stop-words=FILE|LANG  the stop words of FILE, or english, german, french, spanish\n"
    "      --jobs=N                extract a PDF's text on N threads (default: all)\n"
    "      --top=K                 candidates: list at most K terms (default 1000)\n"
    "      --details               candidates: add each term's figures after a tab\n"
    "   Report style beyond the usage text:\n"
    "      candidates              terms of one to four words, best first: a keyword list\n";

command_line read_command_line(std::span<const std::string_view> args) {
  command_line line;
  const page_text::option_reading reading = page_text::read_options(args, kKnownOptions);
  const bool unicode = page_text::asks_unicode(reading.options);
  for (const page_text::option_use& use : reading.options) {
    if (use.name == "help") {
      line.options.help = true;
      return line;
    }
    if (use.name == "split-at") {
      // Assigning the result directly loses no earlier message, because every other fault in this
      // loop returns at once.
      line.fault = page_text::split_at_fault(use, unicode);
      if (!line.fault.empty()) {
        line.usage_after_fault = false;
        return line;
      }
    }
    if (use.name == "version") {
      line.options.version = true;
      return line;
    }
    if (use.name == "stop-words") line.options.stop_words = use.value;
    if (use.name == "jobs") {
      const std::optional<unsigned> jobs = page_text::parse_jobs(*use.value);
      if (!jobs) {
        line.fault = page_text::invalid_option(use);
        return line;
      }
      line.options.jobs = *jobs;
    }
    // The lower bound is 1, so "--top=0" is refused as an invalid option.
    if (use.name == "top") {
      const std::optional<unsigned long long> top =
          page_text::parse_count(*use.value, 1, std::numeric_limits<std::uint64_t>::max());
      if (!top) {
        line.fault = page_text::invalid_option(use);
        return line;
      }
      line.options.top = *top;
    }
    if (use.name == "details") line.options.details = true;
    // Only the first such option is kept: "--top=5 --details" leaves "--top" here.
    if ((use.name == "top" || use.name == "details") && line.options.candidates_only.empty()) {
      line.options.candidates_only = option_name(use);
    }
  }
  // Every --split-at has been checked in its place, under --unicode
  // anywhere on the line.
  std::optional<page_text::word_rules> rules =
      page_text::word_rules_of(reading.options, line.fault);
  if (!rules) {
    line.usage_after_fault = false;
    return line;
  }
  line.options.rules = std::move(*rules);
  // Faults of the reading itself are filled in last, so a --help or --version met in the loop
  // returns before them.
  line.fault = page_text::fault_message(reading);
  line.positional = reading.positional;
  return line;
}

}  // namespace termsift
