/*
 * Prints a table of page labels. The labels are read completely and their problems reported before
 * the first row goes out, so a failed reading leaves no partial table behind.
 */
#include "label_listing.h"

#include <charconv>

#include "label_source.h"
#include "messages.h"

namespace leafcite {

bool write_label_table(std::FILE* out, const page_labels& labels) {
  const std::uint64_t count = label_count(labels);
  for (std::uint64_t index = 0; index < count; ++index) {
    char number[24];
    // The largest 64-bit number has 20 digits, so the buffer suffices. to_chars adds no
    // terminating zero; the length comes from the returned end.
    const auto end = std::to_chars(number, number + sizeof number, index + 1).ptr;
    std::fwrite(number, 1, static_cast<std::size_t>(end - number), out);
    std::fputc('\t', out);
    write_page_label(out, labels, index);
    std::fputc('\n', out);
    if (std::ferror(out)) return false;
  }
  return true;
}

int list_labels(const std::string& name) {
  page_labels labels;
  bool valid = false;
  const label_reading reading = read_label_file(name, labels, valid);
  if (!reading.opened || reading.report.status == page_text::read_status::unreadable) {
    write_message("Error: unable to open file: " + name);
    write_usage();
    return 1;
  }
  if (reading.is_pdf && !report_pdf_status(reading.pdf, name)) return 1;
  if (!reading.is_pdf) {
    // A listing that stops part-way must not look like a whole one.
    if (reading.report.status == page_text::read_status::read_error) {
      write_message("Error: unable to read file: " + name);
      return 1;
    }
    report_data_file(reading.report, labels, valid);
    if (!valid) return 1;
  }
  // Standard output may be buffered, so a write error can first show at the flush; success is
  // reported only after it.
  if (!write_label_table(stdout, labels) || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    write_message("Error: unable to write output");
    return 1;
  }
  return 0;
}

}  // namespace leafcite
