// The PDF page source: the page text and the page labels of a PDF document,
// made with poppler's text extraction in the reading order of `pdftotext`
// without options, so that the readers of page text read a PDF exactly as
// they read that program's output.
//
// This header names nothing of poppler; a build without PDF support (the
// CMake option TERMSIFT_PDF off) links a stand-in whose answer is always
// pdf_status::unsupported.
#ifndef PAGETEXT_PDF_SOURCE_H_
#define PAGETEXT_PDF_SOURCE_H_

#include <string>
#include <string_view>
#include <vector>

#include "typography.h"

namespace page_text {

enum class pdf_status {
  ok,           // read; the text and labels asked for are made
  no_text,      // read, but no page holds any text (a scan): every page is empty
  unreadable,   // cannot be opened (damaged, encrypted without the password,
                // not a PDF after all), has no pages, or poppler fails on one
                // of its pages
  unsupported,  // this build cannot read PDF files
  io_error,     // the PDF could not be read from its descriptor, or its page
                // text could not be written to the anonymous file
};

// Where the document is: a file that poppler opens by its name, or else
// the whole document in memory.
struct pdf_origin {
  std::string path;
  std::string_view bytes;
};

// What to make of the document.
struct pdf_request {
  bool text = true;     // the page text, in an anonymous file
  bool labels = false;  // the page labels
  // The typography (typography.h): the styled words of every page, read on
  // the threads of the text, and the outline. Without it nothing of it is
  // read.
  bool typography = false;
  unsigned jobs = 1;  // threads for the text extraction, at least 1
};

struct pdf_reading {
  pdf_status status = pdf_status::ok;
  // With status ok or no_text and text asked for: an anonymous file open
  // for reading at its start, holding the text of every page followed by a
  // formfeed, as `pdftotext` writes it; the caller closes it. Else -1.
  int text_fd = -1;
  // With status ok or no_text and labels asked for: the label of every
  // page, as a PDF viewer shows it ("iii", "A-2"; "1", "2", ... for a
  // document without labels), in UTF-8.
  std::vector<std::string> labels;
  // With status ok or no_text and typography asked for: one list of styled
  // words for every page, and the outline.
  document_typography typography;
};

// True when this build can read PDF files.
bool pdf_supported();

// Opens the document of `origin` and makes what `request` asks for. Writes
// nothing to the standard streams: poppler's own diagnostics are dropped.
pdf_reading read_pdf(const pdf_origin& origin, const pdf_request& request);

}  // namespace page_text

#endif  // PAGETEXT_PDF_SOURCE_H_
