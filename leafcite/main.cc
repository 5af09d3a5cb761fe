// leafcite: prints, for every keyword or run of adjacent keywords of a page
// text, the pages on which it occurs.
//
//   leafcite <doc. text fn> <keywords fn> [<doc. data fn>]
//
// The keyword source is read first ("-" is standard input), then the
// document data file, then the page text in one pass; the reference lines go
// to standard output, every message to standard error. Exit status 0 when
// the references were written, 1 otherwise.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "index_run.h"
#include "keyword_list.h"
#include "long_options.h"
#include "messages.h"
#include "page_labels.h"
#include "phrase_scanner.h"
#include "reference_output.h"

namespace {

using leafcite::write_message;
using page_text::read_status;

int open_failure(const std::string& name) {
  write_message("Error: unable to open file: " + name);
  leafcite::write_usage();
  return 1;
}

int read_failure(const std::string& name) {
  write_message("Error: unable to read file: " + name);
  return 1;
}

int write_failure() {
  write_message("Error: unable to write output");
  return 1;
}

// Writes `text` to standard output for --help and --version.
int answer(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return write_failure();
  return 0;
}

// Reads the keyword source `name` ("-" is standard input) into `keywords`,
// normalised under the Unicode rules with `unicode`; the exit status of a
// source that cannot be read, or nothing.
std::optional<int> read_keywords(const std::string& name, bool unicode,
                                 leafcite::keyword_list& keywords) {
  const bool from_stdin = name == "-";
  const int fd = from_stdin ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY);
  if (fd < 0) return open_failure(name);
  const read_status status = leafcite::read_keyword_list(fd, keywords, unicode);
  if (!from_stdin) ::close(fd);
  if (status == read_status::unreadable) return open_failure(name);
  // A keyword source that cannot be read to its end would give a list
  // that silently lacks keywords.
  if (status == read_status::read_error) return read_failure(name);
  return std::nullopt;
}

// Reads the document data file `name` into `labels` and writes the
// messages about it. A read error part-way ends the file like its end: the
// check of the labels made so far tells whether they can be used.
void read_labels(const std::string& name, leafcite::page_labels& labels, bool& page_labels_valid) {
  const leafcite::page_label_report report =
      leafcite::read_page_labels(name, labels, page_labels_valid);
  if (report.status == read_status::unreadable) {
    write_message("Warning: unable to open file: " + name);
    return;
  }
  if (report.defaulted_labels > 0) {
    write_message("Error: page label style not given; defaulting to numbers",
                  report.defaulted_labels);
  }
  if (!page_labels_valid) {
    write_message("Warning: page labels not parsed from data file.");
    write_message("Num Pages: " + std::to_string(report.number_of_pages) +
                  ", Num Labels: " + std::to_string(leafcite::label_count(labels)));
  }
}

// Scans the page text file `name` for the keyword phrases into `result`,
// under `rules`; the exit status of a file that cannot be read, or nothing.
std::optional<int> scan_text(const std::string& name, const leafcite::keyword_list& keywords,
                             const page_text::word_rules& rules, leafcite::keyword_pages& result) {
  const int fd = ::open(name.c_str(), O_RDONLY);
  if (fd < 0) return open_failure(name);
  const read_status status =
      leafcite::scan_keyword_phrases(fd, result, keywords, page_text::kBlockSize, rules);
  ::close(fd);
  if (status == read_status::unreadable) return open_failure(name);
  if (status == read_status::read_error) return read_failure(name);
  return std::nullopt;
}

// Scans the page text file `name` and writes the output as `options` ask
// (index_run.h); the exit status of a file that cannot be read or of output
// that cannot be written, or nothing.
std::optional<int> index_text(const std::string& name, const leafcite::keyword_list& keywords,
                              const leafcite::options& options, const leafcite::page_labels& labels,
                              bool page_labels_valid) {
  const int fd = ::open(name.c_str(), O_RDONLY);
  if (fd < 0) return open_failure(name);
  const leafcite::index_run_status status =
      leafcite::run_index(fd, keywords, options, labels, page_labels_valid, stdout);
  ::close(fd);
  if (status.read == read_status::unreadable) return open_failure(name);
  if (status.read == read_status::read_error) return read_failure(name);
  if (!status.written) return write_failure();
  return std::nullopt;
}

int run(const std::vector<std::string_view>& arguments) {
  const leafcite::command_line line = leafcite::read_command_line(arguments);
  if (line.options.help) {
    return answer(leafcite::usage_text() + "\n" + std::string(leafcite::kOptionHelp));
  }
  if (line.options.version) return answer(leafcite::kVersionLine);
  if (!line.fault.empty()) {
    write_message("Error: " + line.fault);
    if (line.usage_after_fault) leafcite::write_usage();
    return 1;
  }
  const page_text::word_rules& rules = line.options.rules;

  // 1: two or three arguments.
  const std::vector<std::string> args(line.positional.begin(), line.positional.end());
  if (args.size() != 2 && args.size() != 3) {
    leafcite::write_usage();
    return 1;
  }

  // 2-4: the keyword list.
  leafcite::keyword_list keywords;
  if (const std::optional<int> failed = read_keywords(args[1], rules.unicode, keywords)) {
    return *failed;
  }

  // 5: the page labels, when a document data file is named.
  leafcite::page_labels labels;
  bool page_labels_valid = false;
  if (args.size() == 3) read_labels(args[2], labels, page_labels_valid);

  // With options for making an index, their own scan and output.
  const leafcite::options& options = line.options;
  if (leafcite::needs_index_scan(options) || leafcite::needs_index_output(options)) {
    if (const std::optional<int> failed =
            index_text(args[0], keywords, options, labels, page_labels_valid)) {
      return *failed;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return write_failure();
    return 0;
  }

  // 6, 7: the pages of every keyword phrase of the page text.
  leafcite::keyword_pages result;
  if (const std::optional<int> failed = scan_text(args[0], keywords, rules, result)) {
    return *failed;
  }

  // 8, 9: the reference lines, and the exit status.
  if (!leafcite::write_references(stdout, result, labels, page_labels_valid)) {
    return write_failure();
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return write_failure();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  static char out_buffer[1 << 20];
  std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  try {
    return run(page_text::argument_views(argc, argv));
  } catch (const std::bad_alloc&) {
    // What was held is freed by now, so the message can still be written.
    write_message("Error: out of memory");
    return 1;
  }
}
