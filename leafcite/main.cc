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
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "keyword_list.h"
#include "label_listing.h"
#include "label_source.h"
#include "long_options.h"
#include "messages.h"
#include "page_input.h"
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
  if (line.options.labels) {
    if (args.size() != 1) {
      leafcite::write_usage();
      return 1;
    }
    return leafcite::list_labels(args[0]);
  }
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

  // The third argument, a document data file or a PDF, gives the labels;
  // they must then be for as many pages as the page text has.
  leafcite::page_labels labels;
  bool page_labels_valid = false;
  if (args.size() == 3) {
    const std::string& data_name = args[2];
    const leafcite::label_reading reading =
        leafcite::read_label_file(data_name, labels, page_labels_valid);
    // A read error part-way ends the data file like its end: the check of
    // the labels made so far tells whether they can be used.
    if (!reading.opened || reading.report.status == read_status::unreadable) {
      write_message("Warning: unable to open file: " + data_name);
    } else if (reading.is_pdf) {
      if (reading.pdf == page_text::pdf_status::unsupported) {
        write_message("Error: this build cannot read PDF files");
        return 1;
      }
      if (reading.pdf != page_text::pdf_status::ok) {
        write_message("Warning: unable to read PDF: " + data_name);
      }
    } else {
      leafcite::report_data_file(reading.report, labels, page_labels_valid);
    }
  }
  const bool labels_to_check = page_labels_valid;

  leafcite::keyword_pages result;
  {
    const int fd = ::open(text_name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return open_failure(text_name);
    // A PDF as page text brings its own labels, unless a third argument
    // gave them.
    const page_text::page_input input =
        page_text::open_page_input(fd, text_name, {.text = true, .labels = args.size() == 2});
    if (input.is_pdf) {
      if (!leafcite::report_pdf_status(input.pdf, text_name)) return 1;
      if (args.size() == 2) {
        leafcite::add_rendered_labels(labels, input.labels);
        page_labels_valid = !input.labels.empty();
      }
    }
    const read_status status = leafcite::scan_keyword_phrases(input.fd, result, keywords,
                                                              page_text::kBlockSize, input.lead);
    ::close(fd);
    if (status == read_status::unreadable) return open_failure(text_name);
    if (status == read_status::read_error) return read_failure(text_name);
  }
  if (labels_to_check && result.text_pages != leafcite::label_count(labels)) {
    write_message("Warning: the page text has " + std::to_string(result.text_pages) +
                  " pages, the page labels are for " +
                  std::to_string(leafcite::label_count(labels)) + " pages");
  }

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
  return run(page_text::argument_views(argc, argv));
}
