// The page labels of a file that leafcite is given for them: a document
// data file, or a PDF, told apart by the file's first bytes.
#ifndef LEAFCITE_LABEL_SOURCE_H_
#define LEAFCITE_LABEL_SOURCE_H_

#include <cstdint>
#include <string>

#include "page_labels.h"
#include "pdf_source.h"

namespace leafcite {

// How reading a label file went; the caller turns it into messages.
struct label_reading {
  bool opened = true;  // false: the file cannot be opened
  bool is_pdf = false;
  page_text::pdf_status pdf = page_text::pdf_status::ok;  // for a PDF
  page_label_report report{};                             // for a data file
};

// Reads the labels of the file `name` and appends them to `labels`. A PDF
// gives the label of each of its pages, and `page_labels_valid` is set when
// it has at least one page and could be read; a data file is read as
// read_page_labels reads it. Writes nothing.
label_reading read_label_file(const std::string& name, page_labels& labels,
                              bool& page_labels_valid);

// Writes the messages of a data file that was read with `report`: one line
// for each label made in an unknown style and, when the labels are not
// valid, the warning and the line of counts.
void report_data_file(const page_label_report& report, const page_labels& labels,
                      bool page_labels_valid);

// Writes the warning that the page text has `text_pages` pages while the
// labels in force, `labels`, are for another number of pages.
void check_page_count(std::uint64_t text_pages, const page_labels& labels);

// Writes the message for a PDF `name` read as page text with `status`, if
// it has one; false when the run ends there, with exit status 1.
bool report_pdf_status(page_text::pdf_status status, const std::string& name);

}  // namespace leafcite

#endif  // LEAFCITE_LABEL_SOURCE_H_
