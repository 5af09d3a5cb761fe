/*
 * Holds the fixed usage and version texts and sends diagnostics to standard error. A PDF read
 * status becomes at most one line, passed through write_message, and a bool that tells the caller
 * whether to go on.
 */
#include "messages.h"

#include <cstdio>
#include <string>

namespace termsift {

const std::string_view kUsage =
    "termsift 1.0, Identifies Keywords from a Doc's Full Text\n"
    "\n"
    "   termsift requires three arguments: \n"
    "      <window size> <report style> <filename>\n"
    "   where: \n"
    "      <window size> is given in pages,\n"
    "      <report style> is:\n"
    "         keywords_only,\n"
    "         frequency,\n"
    "         reading_order,\n"
    "         reading_order_repeat,\n"
    "         all_reports,\n"
    "      <filename> is the name of a text file with formfeed (0x0c)\n"
    "         page delimiters, as created by xpdf's pdftotext, for example.\n"
    "         When processing data from stdin, use a hyphen (-) for the filename.\n"
    "\n"
    "   See Also: xpdf's pdftotext, leafcite\n";

const std::string_view kVersionLine = "termsift 1.0\n";

void write_message(std::string_view line) {
  std::fflush(stdout);
  // The view need not end in a null byte, so the text is copied, and the line and its newline go
  // out in one sized write.
  std::string text(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
}

int write_usage() {
  // Written directly because kUsage already ends in a newline; write_message would add a blank
  // line.
  std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
  return 1;
}

bool report_pdf_status(page_text::pdf_status status, std::string_view name) {
  switch (status) {
    case page_text::pdf_status::ok:
      return true;
    case page_text::pdf_status::no_text:
      write_message("warning: the PDF has no text: " + std::string(name));
      // A PDF without text only warns, and the run goes on as for an empty document.
      return true;
    case page_text::pdf_status::unreadable:
      write_message("error: unable to read PDF: " + std::string(name));
      return false;
    case page_text::pdf_status::unsupported:
      write_message("error: this build cannot read PDF files");
      return false;
    case page_text::pdf_status::io_error:
      write_message("error: unable to read file: " + std::string(name));
      return false;
  }
  // Reached only by a value that matches no case; it ends the run without a message. Having no
  // default label lets the compiler warn about an unhandled enumerator.
  return false;
}

}  // namespace termsift
