// termsift: picks out the keywords of a document from its page text.
//
//   termsift <window size> <report style> <filename>
//
// Reads the page text (a file, or standard input for "-"), counts its words
// page by page, selects the words concentrated in some window of
// consecutive pages, and writes the reports that the report style names.
// Exit status 0 when the reports were written, 1 otherwise.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "fd_io.h"
#include "keyword_selection.h"
#include "long_options.h"
#include "messages.h"
#include "reports.h"
#include "stop_words.h"
#include "word_counts.h"

namespace {

using namespace termsift;

int open_error(std::string_view name) {
  write_message("error: unable to open file: " + std::string(name));
  return write_usage();
}

// Ends a run whose reports have been written: exit status 1 when standard
// output could not take them.
int finish_output() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    write_message("error: unable to write output");
    return 1;
  }
  return 0;
}

// Writes the reading_order report: its title line, the keyword line and an
// empty line.
constexpr const char* kReadingOrderTitle =
    "#reading_order (keywords listed in reading order, with no repeats)\n";

void write_reading_order_once(const counted_text& text, const keyword_set& keywords) {
  std::fputs(kReadingOrderTitle, stdout);
  print_reading_order_once(stdout, text, keywords);
  std::fputs("\n\n", stdout);
}

constexpr const char* kReadingOrderRepeatTitle =
    "#reading_order_repeat (keywords listed in reading order ~with~ repeats)\n";

// Writes a reading-order report by reading the input again: its title line,
// the keyword line read from the start of the input, and an empty line.
// False when the input cannot be read again.
bool write_reread_report(const char* title, int fd, const keyword_set& keywords, bool repeat,
                         const page_text::word_rules& rules) {
  std::fputs(title, stdout);
  // Input that cannot be repositioned gives an empty keyword line; a pipe
  // never gets here, since it is read from its copy.
  if (::lseek(fd, 0, SEEK_SET) == 0 &&
      print_reading_order(fd, stdout, keywords, repeat, rules) != page_text::read_status::ok) {
    return false;
  }
  std::fputs("\n\n", stdout);
  return true;
}

// Writes `text` to standard output for --help and --version; exit status 0
// unless standard output cannot take it.
int answer(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return finish_output();
}

int run(const std::vector<std::string_view>& args) {
  const command_line line = read_command_line(args);
  if (line.options.help) {
    return answer(std::string(kUsage) + "\n" + std::string(kOptionHelp));
  }
  if (line.options.version) return answer(kVersionLine);
  if (!line.fault.empty()) {
    write_message("error: " + line.fault);
    return line.usage_after_fault ? write_usage() : 1;
  }
  if (line.positional.size() != 3) return write_usage();
  const std::optional<report_style> style = parse_report_style(line.positional[1]);
  if (!style) return write_usage();
  const std::string name(line.positional[2]);
  const page_text::word_rules& rules = line.options.rules;

  std::vector<std::string> stop_words(page_text::kStopWords.begin(), page_text::kStopWords.end());
  if (line.options.stop_words) {
    const std::string list(*line.options.stop_words);
    const stop_words_status read = read_stop_words(list, rules, stop_words);
    if (read == stop_words_status::unreadable) return open_error(list);
    if (read == stop_words_status::empty) {
      write_message("error: no stop words in: " + list);
      return 1;
    }
  }

  int fd = 0;
  if (name == "-") {
    if (::fcntl(0, F_GETFD) < 0) return open_error(name);
  } else {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return open_error(name);
  }
  std::setvbuf(stdout, nullptr, _IOFBF, std::size_t{1} << 16);

  // The reading_order_repeat report reads the input again from its start.
  // Input that cannot be repositioned (a pipe) is copied aside while it is
  // counted. The reading_order report comes from the counts, unless they do
  // not cover the input from its start (standard input opened at some offset
  // into a file): then it reads the file again from the start too.
  const off_t start = ::lseek(fd, 0, SEEK_CUR);
  const bool once_from_counts = start <= 0;
  int reread_fd = fd;
  int copy_fd = -1;
  if (rereads_input(*style) && start < 0) {
    copy_fd = page_text::make_temporary_file();
    if (copy_fd < 0) {
      write_message("error: unable to keep a copy of the input: " + std::string(name));
      return 1;
    }
    reread_fd = copy_fd;
  }

  // The window size is tested once the words are counted; one that fails
  // the test becomes 2. The windows are weighed while counting, for the
  // size asked for, or 2 when that is below 1; once the document has as many
  // distinct words as that size, it is final and the pages that have left
  // the window need not be kept. A size that fails at the end is weighed
  // afterwards from the kept pages.
  const std::int32_t requested = parse_window_size(line.positional[0]);
  const std::uint64_t weighed = requested < 1 ? 2 : static_cast<std::uint64_t>(requested);
  counted_text text = make_counted_text(stop_words);
  const count_result counted =
      count_page_words(fd, text,
                       {.copy_fd = copy_fd,
                        .window_size = weighed,
                        .final_at_distinct_words = weighed == 2 ? 0 : weighed,
                        .rules = &rules});
  if (counted.read == page_text::read_status::unreadable) return open_error(name);
  if (counted.read == page_text::read_status::read_error) {
    write_message("error: unable to read file: " + std::string(name));
    return 1;
  }
  if (counted.copy_failed) {
    write_message("error: unable to keep a copy of the input: " + std::string(name));
    return 1;
  }

  if (counted.pages_unreadable) {
    write_message("error: unable to read back the page counts");
    return 1;
  }

  std::int32_t window_size = requested;
  if (window_size < 1 || static_cast<std::uint64_t>(window_size) > distinct_word_count(text)) {
    window_size = 2;
    write_message("warning: invalid window size; defaulting to 2");
  }

  std::vector<word_id> chosen;
  if (!choose_keywords(text, static_cast<std::uint64_t>(window_size), chosen)) {
    write_message("error: unable to read back the page counts");
    return 1;
  }
  // The reports need the words and their document counts, not the pages.
  text.pages = page_counts{};
  std::vector<weight_t>().swap(text.document_weights);
  std::vector<weight_t>().swap(text.best_window_weights);
  keywords_by_count by_count;
  keyword_set keywords;
  const bool reading_order = *style == report_style::reading_order ||
                             *style == report_style::reading_order_repeat ||
                             *style == report_style::all_reports;
  if (!reading_order || *style == report_style::all_reports) {
    add_keywords_by_count(text, chosen, by_count);
  }
  if (reading_order) add_keyword_set(text, chosen, keywords);

  std::fputs("#arguments - input file: ", stdout);
  std::fwrite(name.data(), 1, name.size(), stdout);
  std::fprintf(stdout, " - window size: %d\n", window_size);

  if (*style == report_style::keywords_only) print_keywords_only(stdout, by_count);
  if (*style == report_style::frequency || *style == report_style::all_reports) {
    print_frequency(stdout, by_count);
  }
  if (*style == report_style::reading_order || *style == report_style::all_reports) {
    if (once_from_counts) {
      write_reading_order_once(text, keywords);
    } else if (!write_reread_report(kReadingOrderTitle, reread_fd, keywords, false, rules)) {
      write_message("error: unable to read file: " + std::string(name));
      return 1;
    }
  }
  if (*style == report_style::reading_order_repeat || *style == report_style::all_reports) {
    if (!write_reread_report(kReadingOrderRepeatTitle, reread_fd, keywords, true, rules)) {
      write_message("error: unable to read file: " + std::string(name));
      return 1;
    }
  }
  return finish_output();
}

}  // namespace

int main(int argc, char** argv) { return run(page_text::argument_views(argc, argv)); }
