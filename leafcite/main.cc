// leafcite: prints, for every keyword or run of adjacent keywords of a page
// text, the pages on which it occurs.
//
//   leafcite <doc. text fn> <keywords fn> [<doc. data fn>]
//   leafcite --labels <PDF or doc. data fn>
//
// The keyword source is read first ("-" is standard input), then the
// document data file (or a PDF for its labels), then the page text in one
// pass (the page text of a PDF is made first, with the PDF's labels); the reference lines go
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
#include "jobs.h"
#include "keyword_list.h"
#include "label_listing.h"
#include "label_source.h"
#include "long_options.h"
#include "messages.h"
#include "page_input.h"
#include "page_labels.h"
#include "phrase_scanner.h"
#include "reference_output.h"
#include "review_run.h"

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
// With `ordered`, the lines are also kept in their order (for the review
// page).
std::optional<int> read_keywords(const std::string& name, bool unicode,
                                 leafcite::keyword_list& keywords,
                                 leafcite::ordered_keywords* ordered) {
  const bool from_stdin = name == "-";
  const int fd = from_stdin ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY);
  if (fd < 0) return open_failure(name);
  const read_status status = ordered != nullptr
                                 ? leafcite::read_ordered_keywords(fd, keywords, *ordered, unicode)
                                 : leafcite::read_keyword_list(fd, keywords, unicode);
  if (!from_stdin) ::close(fd);
  if (status == read_status::unreadable) return open_failure(name);
  // A keyword source that cannot be read to its end would give a list
  // that silently lacks keywords.
  if (status == read_status::read_error) return read_failure(name);
  return std::nullopt;
}

// Reads the page labels of the third argument `name`, a document data file
// or a PDF, into `labels` and writes the messages about it; the exit status
// when the run ends there, or nothing. A read error part-way ends a data
// file like its end: the check of the labels made so far tells whether they
// can be used.
std::optional<int> read_labels(const std::string& name, leafcite::page_labels& labels,
                               bool& page_labels_valid) {
  const leafcite::label_reading reading =
      leafcite::read_label_file(name, labels, page_labels_valid);
  if (!reading.opened || reading.report.status == read_status::unreadable) {
    write_message("Warning: unable to open file: " + name);
  } else if (reading.is_pdf) {
    if (reading.pdf == page_text::pdf_status::unsupported) {
      write_message("Error: this build cannot read PDF files");
      return 1;
    }
    if (reading.pdf != page_text::pdf_status::ok) {
      write_message("Warning: unable to read PDF: " + name);
    }
  } else {
    leafcite::report_data_file(reading.report, labels, page_labels_valid);
  }
  return std::nullopt;
}

// Opens the page text file `name` into `input`: page text as it stands, or
// a PDF, whose page text is made first, with its labels when `with_labels`
// and its typography when `with_typography` (for the outline of the review
// page, and for --locators); the exit status when the run ends there, or
// nothing.
std::optional<int> open_text(const std::string& name, bool with_labels, bool with_typography,
                             unsigned jobs, page_text::unique_fd& file,
                             page_text::page_input& input) {
  file.reset(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return open_failure(name);
  input = page_text::open_page_input(
      file.get(), name,
      {.text = true, .labels = with_labels, .typography = with_typography, .jobs = jobs});
  if (input.is_pdf && !leafcite::report_pdf_status(input.pdf, name)) return 1;
  return std::nullopt;
}

// Scans the page text `input` of the file `name` for the keyword phrases
// into `result`, under `rules`; the exit status of a file that cannot be
// read, or nothing.
std::optional<int> scan_text(const page_text::page_input& input, const std::string& name,
                             const leafcite::keyword_list& keywords,
                             const page_text::word_rules& rules, leafcite::keyword_pages& result) {
  const read_status status = leafcite::scan_keyword_phrases(
      input.fd, result, keywords, page_text::kBlockSize, rules, input.lead);
  if (status == read_status::unreadable) return open_failure(name);
  if (status == read_status::read_error) return read_failure(name);
  return std::nullopt;
}

// Scans the page text `input` of the file `name` and writes the output as
// `options` ask (index_run.h); the exit status of a file that cannot be
// read or of output that cannot be written, or nothing.
std::optional<int> index_text(const page_text::page_input& input, const std::string& name,
                              const leafcite::keyword_list& keywords,
                              const leafcite::options& options, const leafcite::page_labels& labels,
                              bool page_labels_valid, bool check_page_count,
                              const leafcite::ordered_keywords& ordered) {
  const leafcite::index_input in{input.fd, input.lead, check_page_count,
                                 input.is_pdf ? &input.typography : nullptr};
  const leafcite::index_run_status status =
      options.format == leafcite::output_format::html
          ? leafcite::run_review(
                in, keywords, ordered, options, labels, page_labels_valid,
                {name.substr(name.find_last_of('/') + 1), &input.typography.outline}, stdout)
          : leafcite::run_index(in, keywords, options, labels, page_labels_valid, stdout);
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

  // --labels: one PDF or data file.
  const std::vector<std::string> args(line.positional.begin(), line.positional.end());
  if (line.options.labels) {
    if (args.size() != 1) {
      leafcite::write_usage();
      return 1;
    }
    return leafcite::list_labels(args[0]);
  }

  // 1: two or three arguments.
  if (args.size() != 2 && args.size() != 3) {
    leafcite::write_usage();
    return 1;
  }

  // 2-4: the keyword list.
  leafcite::keyword_list keywords;
  leafcite::ordered_keywords ordered;
  const bool review = line.options.format == leafcite::output_format::html;
  if (const std::optional<int> failed =
          read_keywords(args[1], rules.unicode, keywords, review ? &ordered : nullptr)) {
    return *failed;
  }

  // 5: the page labels, when a document data file or a PDF is named; they
  // must then be for as many pages as the page text has.
  leafcite::page_labels labels;
  bool page_labels_valid = false;
  if (args.size() == 3) {
    if (const std::optional<int> failed = read_labels(args[2], labels, page_labels_valid)) {
      return *failed;
    }
  }
  const bool check_page_count = page_labels_valid;

  // 6: the page text; a PDF brings its own labels unless the third argument
  // gave them.
  page_text::unique_fd text_file;
  page_text::page_input input;
  const unsigned jobs = line.options.jobs != 0 ? line.options.jobs : page_text::usable_processors();
  if (const std::optional<int> failed =
          open_text(args[0], args.size() == 2, review || line.options.locators != 0, jobs,
                    text_file, input)) {
    return *failed;
  }
  if (input.is_pdf && args.size() == 2) {
    leafcite::add_rendered_labels(labels, input.labels);
    page_labels_valid = !input.labels.empty();
  }

  // With options for making an index, their own scan and output.
  const leafcite::options& options = line.options;
  if (leafcite::needs_index_scan(options) || leafcite::needs_index_output(options)) {
    if (const std::optional<int> failed =
            index_text(input, args[0], keywords, options, labels, page_labels_valid,
                       check_page_count, ordered)) {
      return *failed;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return write_failure();
    return 0;
  }

  // 7: the pages of every keyword phrase of the page text.
  leafcite::keyword_pages result;
  if (const std::optional<int> failed = scan_text(input, args[0], keywords, rules, result)) {
    return *failed;
  }
  if (check_page_count) leafcite::check_page_count(result.text_pages, labels);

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
