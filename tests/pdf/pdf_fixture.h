// The documents of the PDF tests: make_test_pdf's handbook and its
// variants, each made once per test program, with the page text that
// Debian's pdftotext (poppler-utils) writes for it.
#ifndef TESTS_PDF_PDF_FIXTURE_H_
#define TESTS_PDF_PDF_FIXTURE_H_

#include <string>
#include <vector>

#include "run_program.h"

namespace pdf_fixture {

// The labels of the 13 pages of the handbook: an unnumbered cover, roman
// front matter, a body numbered from 1, an appendix with a prefix.
extern const std::vector<std::string> kLabels;

// The full name of `program` in a directory of the PATH, or empty.
std::string find_on_path(const std::string& program);

// One variant of the handbook.
struct document {
  std::string pdf;   // the PDF
  std::string data;  // its document data file
  std::string text;  // its page text by pdftotext, when pdftotext is installed
  cli::run_result made;
  cli::run_result converted;
};

// The variant that make_test_pdf writes with `options` (none: the
// handbook), made on first use under the name `stem`.
const document& handbook(const std::vector<std::string>& options = {},
                         const std::string& stem = "handbook");

// The path of pdftotext, or empty when it is not installed.
const std::string& pdftotext();

}  // namespace pdf_fixture

#endif  // TESTS_PDF_PDF_FIXTURE_H_
