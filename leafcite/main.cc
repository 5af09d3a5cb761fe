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

int run(const std::vector<std::string_view>& arguments) {
  const leafcite::command_line line = leafcite::read_command_line(arguments);
  if (line.options.help) {
    return answer(leafcite::usage_text() + "\n" + std::string(leafcite::kOptionHelp));
  }
  if (line.options.version) return answer(leafcite::kVersionLine);
  if (!line.fault.empty()) {
    write_message("Error: " + line.fault);
    leafcite::write_usage();
    return 1;
  }
  const std::vector<std::string> args(line.positional.begin(), line.positional.end());
  if (args.size() != 2 && args.size() != 3) {
    leafcite::write_usage();
    return 1;
  }
  const std::string& text_name = args[0];
  const std::string& keywords_name = args[1];

  leafcite::keyword_list keywords;
  {
    const bool from_stdin = keywords_name == "-";
    const int fd = from_stdin ? STDIN_FILENO : ::open(keywords_name.c_str(), O_RDONLY);
    if (fd < 0) return open_failure(keywords_name);
    const read_status status = leafcite::read_keyword_list(fd, keywords);
    if (!from_stdin) ::close(fd);
    // A keyword source that cannot be read to its end would give a list
    // that silently lacks keywords.
    if (status != read_status::ok) return open_failure(keywords_name);
  }

  leafcite::page_labels labels;
  bool page_labels_valid = false;
  if (args.size() == 3) {
    const std::string& data_name = args[2];
    const leafcite::page_label_report report =
        leafcite::read_page_labels(data_name, labels, page_labels_valid);
    // A read error part-way ends the data file like its end: the check of
    // the labels made so far tells whether they can be used.
    if (report.status == read_status::unreadable) {
      write_message("Warning: unable to open file: " + data_name);
    } else {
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
  }

  const int fd = ::open(text_name.c_str(), O_RDONLY);
  if (fd < 0) return open_failure(text_name);
  const leafcite::options& options = line.options;
  if (leafcite::needs_index_scan(options) || leafcite::needs_index_output(options)) {
    const leafcite::index_run_status status =
        leafcite::run_index(fd, keywords, options, labels, page_labels_valid, stdout);
    ::close(fd);
    if (status.read == read_status::unreadable) return open_failure(text_name);
    if (status.read == read_status::read_error) return read_failure(text_name);
    if (!status.written) return write_failure();
  } else {
    leafcite::keyword_pages result;
    const read_status status = leafcite::scan_keyword_phrases(fd, result, keywords);
    ::close(fd);
    if (status == read_status::unreadable) return open_failure(text_name);
    if (status == read_status::read_error) return read_failure(text_name);
    if (!leafcite::write_references(stdout, result, labels, page_labels_valid)) {
      return write_failure();
    }
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return write_failure();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  static char out_buffer[1 << 20];
  std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
  return run(page_text::argument_views(argc, argv));
}
