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
  std::string text(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
}

int write_usage() {
  std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
  return 1;
}

}  // namespace termsift
