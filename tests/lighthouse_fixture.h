// A six-page page text whose keywords are worked out by hand, shared by the
// command-line tests of both programs.
//
// Pages (a formfeed after each) and their stop words, which give each page
// its weight:
//
//   page  weight  counted words
//   0     3       lantern 2, beacon 3, fog 1
//   1     5       lantern 2, gallery 1, signal 2
//   2     2       beacon 2, fog 1, dim 1
//   3     1       wick 2, signal 2, fog 1
//   4     1       gallery 4, fog 1, lantern 1
//   5     0       brass 3
//
// Document counts: STOPWORD 12, lantern 5, beacon 5, gallery 5, fog 4,
// signal 4, brass 3, wick 2, dim 1: nine distinct words. Weighted (weight x
// count) totals: STOPWORD 9+25+4+1+1 = 40, lantern 6+10+1 = 17, beacon 9+4 =
// 13, gallery 5+4 = 9, fog 3+2+1+1 = 7, signal 10+2 = 12, brass 0.
//
// With windows of 2 pages, pages 0-1 hold 34/40 of STOPWORD, 16/17 of
// lantern, 9/13 of beacon (69 %) and 10/12 of signal: selected. fog never
// passes 3/7. gallery has 4 of its 5 plain occurrences on pages 3-4, but
// they weigh 4 of 9 there and at most 5 of 9 elsewhere: weighting rejects
// it. signal has no more than half of its plain count in any window:
// weighting selects it. wick occurs only twice and brass only on a page
// without stop words, so neither is ever selected.
#ifndef TESTS_LIGHTHOUSE_FIXTURE_H_
#define TESTS_LIGHTHOUSE_FIXTURE_H_

#include <string>

namespace fixture {

inline const std::string kPageText =
    "The Lantern, beacon and beacon; fog of lantern (Beacon).\f"
    "Signal the lantern to the gallery, with the signal lantern.\f"
    "Beacon in fog, beacon is dim.\f"
    "Wick, wick: signal for fog signal.\f"
    "Gallery gallery of gallery fog GALLERY lantern.\f"
    "Brass brass brass.\f";

// termsift's argument header.
inline std::string header(const std::string& name, int window_size) {
  return "#arguments - input file: " + name + " - window size: " + std::to_string(window_size) +
         "\n";
}

// The reports for windows of 2 pages, each from its title line to the empty
// line that ends it.
inline const std::string kKeywordsOnly =
    "#keywords_only\n"
    "STOPWORD\n"
    "beacon\n"
    "lantern\n"
    "signal\n"
    "\n";
inline const std::string kFrequency =
    "#frequency (keyword frequency)\n"
    "12 STOPWORD \n"
    "5 beacon lantern \n"
    "4 signal \n"
    "\n";
// The keywords in the text: lantern beacon beacon lantern beacon | signal
// lantern signal lantern | beacon beacon | signal signal | lantern.
inline const std::string kReadingOrder =
    "#reading_order (keywords listed in reading order, with no repeats)\n"
    "lantern beacon signal\n"
    "\n";
inline const std::string kReadingOrderRepeat =
    "#reading_order_repeat (keywords listed in reading order ~with~ repeats)\n"
    "lantern beacon lantern beacon signal lantern signal lantern beacon signal lantern\n"
    "\n";

// leafcite's references for the keyword list below: lantern on pages 0, 1
// and 4, signal on pages 1 and 3, and the run "signal lantern" that ends
// page 1.
inline const std::string kKeywords = "lantern\nsignal\n";
inline const std::string kReferences =
    "lantern, 1, 2, 5\n"
    "signal, 2, 4\n"
    "signal lantern, 2\n"
    "\n";

inline const std::string kTermsiftUsage =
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

inline const std::string kLeafciteUsage =
    "leafcite 1.0, Create Index-like Page References from Keywords\n"
    "\n"
    "   leafcite requires two or three arguments: \n"
    "      <doc. text fn> <keywords fn> [<doc. data fn>]\n"
    "   where: \n"
    "      <doc. text fn> is the name of a text file with formfeed (0x0c)\n"
    "         page delimiters, as created by xpdf's pdftotext, for example.\n"
    "      <keywords fn> is the name of a text file of keywords, as \n"
    "         created by termsift.  Use a hyphen (-) to take keywords\n"
    "         from stdin.\n"
    "      <doc. data fn> is the name of a text file of document data,\n"
    "         as created by docwright's dump_data operation.  This is used\n"
    "         to adjust document page numbers.\n"
    "\n"
    "   See Also: termsift, docwright\n"
    "\n";

}  // namespace fixture

#endif  // TESTS_LIGHTHOUSE_FIXTURE_H_
