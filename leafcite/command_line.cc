/*
 * Turns the program's arguments into an options value, and tells from such a value whether the
 * index scan or the index output is needed. The shared option reader first splits the arguments
 * against a table of known names, then one loop goes through the recognised uses in order and
 * stores or checks each value. The word rules, the reader's own fault and the switches implied by
 * --index are settled only after that loop. The first fault found ends the reading, with its
 * message in the result. The two predicates look at nothing but the finished options, so they
 * belong after the reading.
 */
#include "command_line.h"

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "jobs.h"
#include "long_options.h"

namespace leafcite {

namespace {

using page_text::option_value;

// A new option needs an entry here, a larger array size and a branch in read_command_line, where a
// name without a branch passes silently. "unicode" has none because asks_unicode and word_rules_of
// read it from the whole list.
constexpr std::array<page_text::known_option, 19> kKnownOptions = {{
    {"help", option_value::none},
    {"version", option_value::none},
    {"unicode", option_value::none},
    {"split-at", option_value::required},
    {"ranges", option_value::optional},
    {"skip-pages", option_value::required},
    {"skip-running-heads", option_value::none},
    {"each-keyword", option_value::none},
    {"stop-at-punctuation", option_value::none},
    {"check-keywords", option_value::none},
    {"fold-plurals", option_value::none},
    {"display-case", option_value::none},
    {"terms-only", option_value::none},
    {"subentries", option_value::none},
    {"locators", option_value::required},
    {"format", option_value::required},
    {"index", option_value::none},
    {"labels", option_value::none},
    {"jobs", option_value::required},
}};

constexpr std::uint64_t kDefaultRangeLength = 3;
constexpr std::uint64_t kIndexLocators = 5;

}  // namespace

// The default of 3 is written out in this text, so a change of kDefaultRangeLength has to be made
// here too.
const std::string_view kOptionHelp =
    "   Options, before the arguments:\n"
    "      --help                 print this text and exit\n"
    "      --version              print the version and exit\n"
    "      --unicode              UTF-8 text: letters of every script, words normalised\n"
    "      --split-at=CHARS       the characters of CHARS are white space too\n"
    "      --ranges[=N]           write runs of N or more pages (default 3) as ranges\n"
    "      --skip-pages=LIST      do not scan these pages, e.g. 1-22,578-615\n"
    "      --skip-running-heads   do not scan running heads and feet\n"
    "      --each-keyword         give every keyword line a line of its own\n"
    "      --stop-at-punctuation  end phrases at punctuation cut off a word\n"
    "      --check-keywords       warn of keywords that never match or are not found\n"
    "      --fold-plurals         let singular and plural meet (entry, entries)\n"
    "      --display-case         write headings as the text spells them most often\n"
    "      --terms-only           a line for each keyword line, none for other runs\n"
    "      --subentries           put a keyword line under the keyword line it begins with\n"
    "      --locators=N           cite at most N pages or ranges per entry, the weightiest\n"
    "      --format=FORMAT        plain (the default), tsv, idx (makeindex) or html (review)\n"
    "      --index                --ranges and every option from --skip-running-heads on\n"
    "      --labels               print each page's number, a tab and its label\n"
    "      --jobs=N               extract a PDF's text on N threads (default: all)\n";

const std::string_view kVersionLine = "leafcite 1.0\n";

// A locator count of 0 stands for no limit. Range length and format are left out, so --ranges or
// --format=tsv alone does not ask for this scan.
bool needs_index_scan(const options& o) {
  return !o.skip_pages.empty() || o.skip_running_heads || o.each_keyword || o.stop_at_punctuation ||
         o.check_keywords || o.fold_plurals || o.display_case || o.terms_only || o.subentries ||
         o.locators != 0;
}

// Display case and subentries count here as well as in needs_index_scan, so either one makes both
// functions true.
bool needs_index_output(const options& o) {
  return o.range_length != 0 || o.display_case || o.subentries || o.format != output_format::plain;
}

command_line read_command_line(std::span<const std::string_view> args) {
  command_line line;
  options& o = line.options;
  const page_text::option_reading reading = page_text::read_options(args, kKnownOptions);
  bool index = false;
  // Kept apart from o.range_length so that, after the loop, --index can tell whether any --ranges
  // was given.
  std::optional<std::uint64_t> ranges;  // as the last --ranges gave it
  // Worked out before the loop, so that a --split-at is checked under the same rule whether
  // --unicode stands before or after it.
  const bool unicode = page_text::asks_unicode(reading.options);
  for (const page_text::option_use& use : reading.options) {
    const std::string_view value = use.value.value_or(std::string_view());
    // Returns at once: a bad value before --help is reported instead of the help, while whatever
    // follows it is not looked at.
    if (use.name == "help") {
      o.help = true;
      return line;
    }
    if (use.name == "version") {
      o.version = true;
      return line;
    }
    if (use.name == "split-at") {
      line.fault = page_text::split_at_fault(use, unicode);
      if (!line.fault.empty()) {
        line.usage_after_fault = false;
        return line;
      }
    } else if (use.name == "ranges") {
      if (!use.value) {
        ranges = kDefaultRangeLength;
        continue;
      }
      // The lower bound of 2 keeps a given length apart from 0, which means no ranges.
      const auto n =
          page_text::parse_count(value, 2, std::numeric_limits<unsigned long long>::max());
      if (!n) {
        line.fault = "invalid range length: " + std::string(value);
        return line;
      }
      ranges = *n;
    } else if (use.name == "skip-pages") {
      const std::optional<page_set> pages = parse_page_list(value);
      if (!pages) {
        line.fault = "invalid page list: " + std::string(value);
        return line;
      }
      // A later list replaces an earlier one: after --skip-pages=1-3 --skip-pages=7 only page 7 is
      // skipped.
      o.skip_pages = *pages;
    } else if (use.name == "format") {
      if (value == "plain") {
        o.format = output_format::plain;
      } else if (value == "tsv") {
        o.format = output_format::tsv;
      } else if (value == "idx") {
        o.format = output_format::idx;
      } else if (value == "html") {
        o.format = output_format::html;
      } else {
        line.fault = "invalid format: " + std::string(value);
        return line;
      }
    } else if (use.name == "skip-running-heads") {
      o.skip_running_heads = true;
    } else if (use.name == "each-keyword") {
      o.each_keyword = true;
    } else if (use.name == "stop-at-punctuation") {
      o.stop_at_punctuation = true;
    } else if (use.name == "check-keywords") {
      o.check_keywords = true;
    } else if (use.name == "fold-plurals") {
      o.fold_plurals = true;
    } else if (use.name == "display-case") {
      o.display_case = true;
    } else if (use.name == "terms-only") {
      o.terms_only = true;
    } else if (use.name == "subentries") {
      o.subentries = true;
    } else if (use.name == "locators") {
      const auto n =
          page_text::parse_count(value, 1, std::numeric_limits<unsigned long long>::max());
      if (!n) {
        line.fault = "invalid locator count: " + std::string(value);
        return line;
      }
      o.locators = *n;
    } else if (use.name == "index") {
      index = true;
      o.locators = kIndexLocators;
    } else if (use.name == "labels") {
      o.labels = true;
    } else if (use.name == "jobs") {
      const std::optional<unsigned> jobs = page_text::parse_jobs(value);
      if (!jobs) {
        line.fault = page_text::invalid_option(use);
        return line;
      }
      o.jobs = *jobs;
    }
  }
  // The word rules come from all of --unicode and the last --split-at,
  // each --split-at checked in its place above.
  std::optional<page_text::word_rules> rules =
      page_text::word_rules_of(reading.options, line.fault);
  if (!rules) {
    line.usage_after_fault = false;
    return line;
  }
  o.rules = std::move(*rules);
  // Asked for last, so a bad value found in the loop, or --help and --version, takes precedence
  // over a fault of the reader. No fault is overwritten here, since every branch that sets one has
  // returned.
  line.fault = page_text::fault_message(reading);
  if (!line.fault.empty()) return line;
  if (index) {
    o.skip_running_heads = o.each_keyword = o.stop_at_punctuation = o.check_keywords =
        o.fold_plurals = o.display_case = o.terms_only = o.subentries = true;
    // An explicit length wins wherever it stands: --ranges=5 --index and --index --ranges=5 both
    // give 5, and --index alone gives 3.
    if (!ranges) ranges = kDefaultRangeLength;
  }
  o.range_length = ranges.value_or(0);
  // Filled in only when the whole reading succeeded; the returns for help, version and faults
  // leave it as it was constructed.
  line.positional = reading.positional;
  return line;
}

}  // namespace leafcite
