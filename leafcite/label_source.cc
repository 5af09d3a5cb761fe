/*
 * Reads page labels from a PDF or a data file and words the messages about them. Reading and
 * reporting are kept apart: the reader returns a label_reading, and its caller passes the PDF
 * status or the data file's report on to the matching report function.
 */
#include "label_source.h"

#include <fcntl.h>
#include <unistd.h>

#include "messages.h"
#include "page_input.h"

namespace leafcite {

// When the file cannot be opened, or is a PDF with a status other than ok, `labels` and
// `page_labels_valid` are left as they were, so the caller must set the flag to false beforehand.
label_reading read_label_file(const std::string& name, page_labels& labels,
                              bool& page_labels_valid) {
  label_reading reading;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reading.opened = false;
    return reading;
  }
  // Labels are read once, on this thread: the text is not made.
  const page_text::page_input input =
      page_text::open_page_input(fd, name, {.text = false, .labels = true});
  if (input.is_pdf) {
    reading.is_pdf = true;
    reading.pdf = input.pdf;
    if (input.pdf == page_text::pdf_status::ok) {
      add_rendered_labels(labels, input.labels);
      page_labels_valid = !input.labels.empty();
    }
  } else {
    // The bytes in `input.lead` were already taken from `fd` to tell the kind of file; without
    // them the data file would be read from its middle.
    reading.report = read_page_labels(fd, labels, page_labels_valid, input.lead);
  }
  ::close(fd);
  return reading;
}

void report_data_file(const page_label_report& report, const page_labels& labels,
                      bool page_labels_valid) {
  if (report.defaulted_labels > 0) {
    write_message("Error: page label style not given; defaulting to numbers",
                  report.defaulted_labels);
  }
  if (!page_labels_valid) {
    write_message("Warning: page labels not parsed from data file.");
    write_message("Num Pages: " + std::to_string(report.number_of_pages) +
                  ", Num Labels: " + std::to_string(label_count(labels)));
  }
}

void check_page_count(std::uint64_t text_pages, const page_labels& labels) {
  const std::uint64_t label_pages = label_count(labels);
  // Only the counts are compared: 12 text pages against 10 labels give the warning, equal counts
  // give no message.
  if (text_pages == label_pages) return;
  write_message("Warning: the page text has " + std::to_string(text_pages) +
                " pages, the page labels are for " + std::to_string(label_pages) + " pages");
}

bool report_pdf_status(page_text::pdf_status status, const std::string& name) {
  switch (status) {
    case page_text::pdf_status::ok:
      return true;
    // A PDF without text only earns a warning and the run goes on; the three statuses below end
    // it.
    case page_text::pdf_status::no_text:
      write_message("Warning: the PDF has no text: " + name);
      return true;
    case page_text::pdf_status::unreadable:
      write_message("Error: unable to read PDF: " + name);
      return false;
    case page_text::pdf_status::unsupported:
      write_message("Error: this build cannot read PDF files");
      return false;
    case page_text::pdf_status::io_error:
      write_message("Error: unable to read file: " + name);
      return false;
  }
  // Reached only by a value outside the enumerators handled above, which counts as a failure.
  return false;
}

}  // namespace leafcite
