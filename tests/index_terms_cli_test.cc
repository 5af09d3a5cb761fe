// leafcite's --terms-only and --subentries, as its users see them: every
// byte of standard output and standard error and the exit status, in each
// output format, alone, together and under --index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lighthouse_fixture.h"
#include "run_program.h"

namespace {

using cli::run;
using cli::run_result;

const std::string kLeafcite = LEAFCITE_BIN;
const std::string kBom = "\xEF\xBB\xBF";

// One run: the options, the page text and the keyword list; then what it
// must give.
struct Case {
  std::vector<std::string> options;
  std::string text;
  std::string keywords;
  std::string out;
  std::string err = "";
  int status = 0;
};

void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& o : c.options) trace += o + " ";
    SCOPED_TRACE(trace + "| " + c.text + " | " + c.keywords);
    const std::string dir = cli::scratch_dir();
    std::vector<std::string> args = c.options;
    args.push_back(cli::write_file(dir, "text.txt", c.text));
    args.push_back(cli::write_file(dir, "keywords.txt", c.keywords));
    const run_result r = run(kLeafcite, args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
}

// Does --help name both options?
TEST(IndexTerms, HelpListsTheOptions) {
  const run_result r = run(kLeafcite, {"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* option : {"--terms-only", "--subentries"}) {
    EXPECT_NE(r.out.find("\n      " + std::string(option) + " "), std::string::npos) << option;
  }
  expect_cases({
      {{"--terms-only=yes"},
       "x",
       "x",
       "",
       "Error: invalid option: --terms-only=yes\n" + fixture::kLeafciteUsage,
       1},
      {{"--subentries=2"},
       "x",
       "x",
       "",
       "Error: invalid option: --subentries=2\n" + fixture::kLeafciteUsage,
       1},
  });
}

// Does --terms-only give each keyword line that occurs, and no run of
// keywords that is not one?
TEST(IndexTerms, TermsOnlyGivesKeywordLinesAlone) {
  expect_cases({
      {{"--terms-only"}, "Signal lantern.", "signal\nlantern", "lantern, 1\nsignal, 1\n\n"},
      // A line of several words is matched as --each-keyword matches it;
      // the run «labels page labels» is no line.
      {{"--terms-only"},
       "page labels\n\fpage\n\flabels page labels",
       "page\nlabels\npage labels",
       "labels, 1, 3\npage, 1, 2, 3\npage labels, 1, 3\n\n"},
      {{"--terms-only"},
       "Table of\nContents.\f(table of\fcontents)\ftable  of contents\f",
       "table of contents",
       "table of contents, 1, 2\n\n"},
      // With the other options: plurals, punctuation, case, warnings.
      {{"--terms-only", "--fold-plurals", "--stop-at-punctuation", "--display-case",
        "--check-keywords"},
       "Lanterns. Signal\fthe signals LANTERN\fsignal. Lantern",
       "lantern\nsignal lantern\nsignal  lantern\nfog",
       "LANTERN, 1, 2, 3\nSignal LANTERN, 2\n\n",
       "Warning: keyword not found: fog\nWarning: keyword can never match: signal  lantern\n"},
      // Nothing found: the empty line alone, in every format.
      {{"--terms-only"}, "no such words", "lantern", "\n"},
      {{"--terms-only", "--format=tsv"}, "no such words", "lantern", kBom},
      {{"--terms-only", "--format=idx"}, "no such words", "lantern", ""},
  });
}

const std::string kTicks =
    "Tick alignment and tick label style.\f"
    "A tick label, then a tick.\f"
    "Ticks of tick alignment; label.\f";
const std::string kTickWords = "tick\ntick alignment\ntick label\ntick label style\nlabel\n";

// Does --subentries put a keyword line under the line it begins with, in
// each format, with its own pages?
TEST(IndexTerms, SubentriesInEachFormat) {
  expect_cases({
      // Two levels at most: «tick label style» stands under «tick».
      {{"--subentries"},
       kTicks,
       kTickWords,
       "label, 1, 2, 3\ntick, 1, 2, 3\n  alignment, 1, 3\n  label, 1, 2\n  label style, 1\n\n"},
      {{"--subentries", "--format=tsv"},
       kTicks,
       kTickWords,
       kBom + "label\t1\nlabel\t2\nlabel\t3\ntick\t1\ntick\t2\ntick\t3\n"
              "tick\talignment\t1\ntick\talignment\t3\ntick\tlabel\t1\ntick\tlabel\t2\n"
              "tick\tlabel style\t1\n"},
      {{"--subentries", "--format=idx"},
       kTicks,
       kTickWords,
       "\\indexentry{label}{1}\n\\indexentry{label}{2}\n\\indexentry{label}{3}\n"
       "\\indexentry{tick}{1}\n\\indexentry{tick}{2}\n\\indexentry{tick}{3}\n"
       "\\indexentry{tick!alignment}{1}\n\\indexentry{tick!alignment}{3}\n"
       "\\indexentry{tick!label}{1}\n\\indexentry{tick!label}{2}\n"
       "\\indexentry{tick!label style}{1}\n"},
      // Ranges apply to each entry and subentry alone.
      {{"--subentries", "--ranges"},
       kTicks,
       kTickWords,
       "label, 1\xE2\x80\x93"
       "3\ntick, 1\xE2\x80\x93"
       "3\n  alignment, 1, 3\n  label, 1, 2\n  label style, 1\n\n"},
      // Without the shorter line, the longer ones are main entries; a run
      // of keywords that is no keyword line stays a main entry without
      // --terms-only.
      {{"--subentries"},
       kTicks,
       "tick alignment\ntick label\nlabel\n",
       "label, 1, 2, 3\ntick alignment, 1, 3\ntick label, 1, 2\n\n"},
      {{"--subentries"},
       "tick label here",
       "tick\nlabel\nhere\ntick label",
       "here, 1\nlabel, 1\ntick, 1\n  label, 1\ntick label here, 1\n\n"},
      {{"--subentries", "--terms-only"},
       "tick label here",
       "tick\nlabel\nhere\ntick label",
       "here, 1\nlabel, 1\ntick, 1\n  label, 1\n\n"},
  });
}

// Are the words compared as the scan compares them, the display spelled as
// the text spells it, and each level quoted for makeindex and TeX?
TEST(IndexTerms, SubentriesUnderTheOtherOptions) {
  expect_cases({
      // With --fold-plurals «ticks of» is «tick of», under «tick».
      {{"--subentries", "--fold-plurals"},
       kTicks,
       "tick\nticks of\n",
       "tick, 1, 2, 3\n  of, 3\n\n"},
      {{"--subentries", "--display-case", "--format=idx"},
       "PDF files and PDF Files; PDF.",
       "pdf\npdf files",
       "\\indexentry{pdf@PDF}{1}\n\\indexentry{pdf@PDF!files@Files}{1}\n"},
      {{"--subentries", "--display-case", "--format=tsv"},
       "PDF Files and PDF Files; PDF.",
       "pdf\npdf files",
       kBom + "PDF\t1\nPDF\tFiles\t1\n"},
      {{"--subentries", "--format=idx"},
       "say a!b, say c|d, say e@f, say g\"h, say i_j.",
       "say\nsay a!b\nsay c|d\nsay e@f\nsay g\"h\nsay i_j",
       "\\indexentry{say}{1}\n\\indexentry{say!a\"!b}{1}\n\\indexentry{say!c\"|d}{1}\n"
       "\\indexentry{say!e\"@f}{1}\n\\indexentry{say!g\"\"h}{1}\n"
       "\\indexentry{say!i_j@i\\_j}{1}\n"},
      // Under the Unicode rules.
      {{"--subentries", "--format=tsv", "--unicode"},
       "tick caf\xC3\xA9 tick",
       "tick\ntick caf\xC3\xA9",
       kBom + "tick\t1\ntick\tcaf\xC3\xA9\t1\n"},
  });
}

// Does --index hold both, while the same options without them keep the
// runs and the lines of several words as entries of their own?
TEST(IndexTerms, IndexHoldsBoth) {
  const std::string text = "Tick alignment; tick label, tick, label.\f";
  const std::string keywords = "tick\ntick alignment\nlabel\n";
  expect_cases({
      {{"--index"}, text, keywords, "label, 1\ntick, 1\n  alignment, 1\n\n"},
      {{"--index", "--format=tsv"},
       text,
       keywords,
       kBom + "label\t1\ntick\t1\ntick\talignment\t1\n"},
      {{"--each-keyword"},
       text,
       keywords,
       "label, 1\ntick, 1\ntick alignment, 1\ntick label tick label, 1\n\n"},
  });
}

}  // namespace
