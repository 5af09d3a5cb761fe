// An input of either program as its readers take it: page text as it
// stands, or a PDF, told by its first bytes, whose page text (and labels)
// the PDF page source makes first.
#ifndef PAGETEXT_PAGE_INPUT_H_
#define PAGETEXT_PAGE_INPUT_H_

#include <string>
#include <vector>

#include "fd_io.h"
#include "pdf_source.h"
#include "typography.h"

namespace page_text {

struct page_input {
  bool is_pdf = false;
  pdf_status pdf = pdf_status::ok;  // for a PDF: how reading it went
  // What the readers read, from where it stands: the input itself, or for a
  // PDF (status ok or no_text, text asked for) the anonymous file of its
  // page text, which this object closes. -1 for a PDF that was not read.
  int fd = -1;
  // For page text that cannot be repositioned: its first bytes, already
  // read from `fd`; the readers take them first.
  std::string lead;
  std::vector<std::string> labels;  // of a PDF, when asked for
  document_typography typography;   // of a PDF, when asked for (typography.h)
  unique_fd text_file;              // the PDF's page text, owned
};

// Looks at the input `fd`, which the caller opened from the file `path`
// (empty for standard input), from where it stands. Page text is left in
// `fd` for the readers. A PDF is read as `request` asks: a regular file
// opened by name through its name, any other input read whole from `fd`
// into memory first (status io_error when that fails).
page_input open_page_input(int fd, const std::string& path, const pdf_request& request);

}  // namespace page_text

#endif  // PAGETEXT_PAGE_INPUT_H_
