// leafcite's options for making an index, as its users see them: every byte
// of standard output and standard error and the exit status, each option
// alone and with the others, with and without page labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lighthouse_fixture.h"
#include "run_program.h"

namespace {

using cli::run;
using cli::run_result;

const std::string kLeafcite = LEAFCITE_BIN;
const std::string& kUsage = fixture::kLeafciteUsage;
const std::string kBom = "\xEF\xBB\xBF";

// One run: the options, the page text, the keyword list and, when not
// empty, the document data file; then what it must give.
struct Case {
  std::vector<std::string> options;
  std::string text;
  std::string keywords;
  std::string data;
  std::string out;
  std::string err = "";
  int status = 0;
};

std::string describe(const Case& c) {
  std::string s;
  for (const std::string& o : c.options) s += o + " ";
  return s + "| " + c.text;
}

void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(describe(c));
    const std::string dir = cli::scratch_dir();
    std::vector<std::string> args = c.options;
    args.push_back(cli::write_file(dir, "text.txt", c.text));
    args.push_back(cli::write_file(dir, "keywords.txt", c.keywords));
    if (!c.data.empty()) args.push_back(cli::write_file(dir, "doc.data", c.data));
    const run_result r = run(kLeafcite, args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  }
}

// Document data: `n` pages, and label ranges given as (first page, style,
// prefix, start) lines.
std::string data_file(int n, const std::vector<std::string>& ranges) {
  std::string d = "NumberOfPages: " + std::to_string(n) + "\n";
  for (const std::string& r : ranges) d += r;
  return d;
}
std::string label_range(int page, const std::string& style, const std::string& prefix = "",
                        int start = 1) {
  return "PageLabelBegin\nPageLabelNewIndex: " + std::to_string(page) +
         "\nPageLabelStart: " + std::to_string(start) + "\nPageLabelPrefix: " + prefix +
         "\nPageLabelNumStyle: " + style + "\n";
}

// A page text of `total` pages, each of them one line that no other page
// repeats, with «index» on the pages (counted from 1) of `pages`.
std::string index_on(const std::vector<int>& pages, int total) {
  std::string text;
  for (int page = 1; page <= total; ++page) {
    if (std::find(pages.begin(), pages.end(), page) != pages.end()) text += "index ";
    text += 'w';
    text += static_cast<char>('a' + page);
    text += "\n\f";
  }
  return text;
}

// «index» on pages 1 to 5 and 7, of 8.
const std::string kIndexPages = index_on({1, 2, 3, 4, 5, 7}, 8);

TEST(IndexOptions, BadValuesPrintTheUsage) {
  const std::string usage = kUsage;
  expect_cases({
      {{"--ranges=1"}, "x", "x", "", "", "Error: invalid range length: 1\n" + usage, 1},
      {{"--ranges=0"}, "x", "x", "", "", "Error: invalid range length: 0\n" + usage, 1},
      {{"--ranges="}, "x", "x", "", "", "Error: invalid range length: \n" + usage, 1},
      {{"--ranges=3x"}, "x", "x", "", "", "Error: invalid range length: 3x\n" + usage, 1},
      {{"--ranges=-3"}, "x", "x", "", "", "Error: invalid range length: -3\n" + usage, 1},
      {{"--skip-pages="}, "x", "x", "", "", "Error: invalid page list: \n" + usage, 1},
      {{"--skip-pages=0"}, "x", "x", "", "", "Error: invalid page list: 0\n" + usage, 1},
      {{"--skip-pages=3-1"}, "x", "x", "", "", "Error: invalid page list: 3-1\n" + usage, 1},
      {{"--skip-pages=1,,2"}, "x", "x", "", "", "Error: invalid page list: 1,,2\n" + usage, 1},
      {{"--format=rtf"}, "x", "x", "", "", "Error: invalid format: rtf\n" + usage, 1},
      {{"--format="}, "x", "x", "", "", "Error: invalid format: \n" + usage, 1},
      {{"--format"}, "x", "x", "", "", "Error: invalid option: --format\n" + usage, 1},
      {{"--skip-pages"}, "x", "x", "", "", "Error: invalid option: --skip-pages\n" + usage, 1},
      {{"--index=yes"}, "x", "x", "", "", "Error: invalid option: --index=yes\n" + usage, 1},
      {{"--fold-plural"}, "x", "x", "", "", "Error: unknown option: --fold-plural\n" + usage, 1},
      // The first bad argument ends the run, whatever its kind.
      {{"--format=x", "--ranges=1"}, "x", "x", "", "", "Error: invalid format: x\n" + usage, 1},
      {{"--ranges=1", "--nope"}, "x", "x", "", "", "Error: invalid range length: 1\n" + usage, 1},
      {{"--nope", "--ranges=1"}, "x", "x", "", "", "Error: unknown option: --nope\n" + usage, 1},
  });
}

TEST(IndexOptions, HelpListsEveryOption) {
  const run_result r = run(kLeafcite, {"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* option : {"--ranges[=N]", "--skip-pages=LIST", "--skip-running-heads",
                             "--each-keyword", "--stop-at-punctuation", "--check-keywords",
                             "--fold-plurals", "--display-case", "--format=FORMAT", "--index"}) {
    EXPECT_NE(r.out.find("\n      " + std::string(option) + " "), std::string::npos) << option;
  }
}

TEST(IndexOptions, PlainOutputOfThePlainScanIsUnchanged) {
  // The options that change nothing on the lighthouse give the plain bytes.
  for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
           {"--format=plain"},
           {"--check-keywords"},
           {"--skip-running-heads"},
           {"--skip-pages=100"},
           {"--each-keyword"},
           {"--ranges=3"},
           {"--fold-plurals", "--display-case"},
           {"--ranges", "--skip-running-heads", "--each-keyword", "--stop-at-punctuation",
            "--check-keywords", "--fold-plurals", "--display-case"}}) {
    expect_cases({{options, fixture::kPageText, fixture::kKeywords, "", fixture::kReferences}});
  }
}

TEST(IndexOptions, Ranges) {
  const std::string eight_labels =
      data_file(8, {label_range(1, "NoNumber"), label_range(2, "LowercaseRomanNumerals"),
                    label_range(4, "DecimalArabicNumerals"),
                    label_range(6, "DecimalArabicNumerals", "Part A-")});
  const std::string restarted = data_file(
      8, {label_range(1, "DecimalArabicNumerals"), label_range(4, "DecimalArabicNumerals")});
  // Slide overlays: every label twice, as labels of their own ranges.
  std::vector<std::string> overlay_ranges;
  for (int page = 1; page <= 8; ++page) {
    overlay_ranges.push_back(label_range(page, "NoNumber", std::to_string((page + 1) / 2)));
  }
  const std::string overlays = data_file(8, overlay_ranges);
  const std::string letters = data_file(8, {label_range(1, "UppercaseLetters")});
  expect_cases({
      // A run of exactly N - 1 pages stays single, a run of N is a range.
      {{"--ranges"},
       kIndexPages,
       "index",
       "",
       "index, 1\xE2\x80\x93"
       "5, 7\n\n"},
      {{"--ranges=5"},
       kIndexPages,
       "index",
       "",
       "index, 1\xE2\x80\x93"
       "5, 7\n\n"},
      {{"--ranges=6"}, kIndexPages, "index", "", "index, 1, 2, 3, 4, 5, 7\n\n"},
      {{"--ranges=2"},
       kIndexPages,
       "index",
       "",
       "index, 1\xE2\x80\x93"
       "5, 7\n\n"},
      // A later --ranges overrides an earlier one; --index keeps an explicit N.
      {{"--ranges=6", "--ranges"},
       kIndexPages,
       "index",
       "",
       "index, 1\xE2\x80\x93"
       "5, 7\n\n"},
      // Labels: the cover's empty label, roman, arabic, a prefix; a range
      // ends where the label ranges change.
      {{"--ranges=2"},
       kIndexPages,
       "index",
       eight_labels,
       "index, , i\xE2\x80\x93ii, 1\xE2\x80\x93"
       "2, Part A-2\n\n"},
      {{"--ranges=2"},
       index_on({2, 3, 4, 5, 6, 7, 8}, 8),
       "index",
       eight_labels,
       "index, i\xE2\x80\x93ii, 1\xE2\x80\x93"
       "2, Part A-1 to Part A-3\n\n"},
      // A restart never continues a run.
      {{"--ranges"},
       index_on({1, 3, 4, 5, 6, 7, 8}, 8),
       "index",
       restarted,
       "index, 1, 3, 1\xE2\x80\x93"
       "5\n\n"},
      // Overlays count once and are written once.
      {{"--ranges"},
       index_on({1, 2, 3, 4, 5, 6}, 8),
       "index",
       overlays,
       "index, 1\xE2\x80\x93"
       "3\n\n"},
      {{"--ranges"}, index_on({1, 2, 4}, 8), "index", overlays, "index, 1, 2\n\n"},
      {{"--ranges"},
       index_on({1, 2, 3, 8}, 8),
       "index",
       letters,
       "index, A\xE2\x80\x93"
       "C, H\n\n"},
      // Pages beyond the labels are ERROR, never ranged, each with its message.
      {{"--ranges=2"},
       index_on({1, 2, 3, 4}, 4),
       "index",
       data_file(2, {label_range(1, "DecimalArabicNumerals")}),
       "index, 1\xE2\x80\x93"
       "2, ERROR, ERROR\n\n",
       "Warning: the page text has 4 pages, the page labels are for 2 pages\n"
       "Error: page_labels index out of range\nError: page_labels index out of range\n"},
  });
}

TEST(IndexOptions, TsvAndIdxFormats) {
  const std::string labels = data_file(
      8, {label_range(1, "LowercaseRomanNumerals"), label_range(3, "DecimalArabicNumerals"),
          label_range(6, "DecimalArabicNumerals", "Part A-")});
  expect_cases({
      {{"--format=tsv"},
       fixture::kPageText,
       fixture::kKeywords,
       "",
       kBom + "lantern\t1\nlantern\t2\nlantern\t5\nsignal\t2\nsignal\t4\nsignal lantern\t2\n"},
      {{"--format=tsv", "--ranges"}, kIndexPages, "index", "", kBom + "index\t1-5\nindex\t7\n"},
      {{"--format=tsv", "--ranges"},
       kIndexPages,
       "index",
       labels,
       kBom + "index\ti\nindex\tii\nindex\t1-3\nindex\tPart A-2\n"},
      {{"--format=tsv", "--ranges=2"},
       index_on({6, 7, 8}, 8),
       "index",
       labels,
       kBom + "index\tPart A-1 to Part A-3\n"},
      // A tab in a label prefix would make a third field: it is a blank.
      {{"--format=tsv"},
       "index",
       "index",
       data_file(1, {label_range(1, "DecimalArabicNumerals", "A\tB-")}),
       kBom + "index\tA B-1\n"},
      // Nothing found: the byte-order mark alone.
      {{"--format=tsv"}, "x", "index", "", kBom},
      {{"--format=idx"},
       fixture::kPageText,
       fixture::kKeywords,
       "",
       "\\indexentry{lantern}{1}\n\\indexentry{lantern}{2}\n\\indexentry{lantern}{5}\n"
       "\\indexentry{signal}{2}\n\\indexentry{signal}{4}\n\\indexentry{signal lantern}{2}\n"},
      // With or without --ranges, one entry per page.
      {{"--format=idx", "--ranges"},
       index_on({1, 2, 3}, 3),
       "index",
       "",
       "\\indexentry{index}{1}\n\\indexentry{index}{2}\n\\indexentry{index}{3}\n"},
      {{"--format=idx"}, "x", "index", "", ""},
      // Labels that makeindex cannot read are written as they are, and
      // warned about once each, as the entries are written.
      {{"--format=idx"},
       "index\n\fx\n\fx\n\fx\n\fx\n\findex page\n\fpage\n\fx\n\f",
       "index\npage",
       labels,
       "\\indexentry{index}{i}\n\\indexentry{index page}{Part A-1}\n"
       "\\indexentry{page}{Part A-2}\n",
       "Warning: makeindex cannot read the page label: Part A-1\n"
       "Warning: makeindex cannot read the page label: Part A-2\n"},
      {{"--format=idx"},
       index_on({1, 2}, 2),
       "index",
       data_file(1, {}),
       "\\indexentry{index}{1}\n\\indexentry{index}{ERROR}\n",
       "Warning: the page text has 2 pages, the page labels are for 1 pages\n"
       "Error: page_labels index out of range\n"
       "Warning: makeindex cannot read the page label: ERROR\n"},
      // Each message comes as its entry is written, in entry order.
      {{"--format=idx"},
       index_on({1, 2, 3, 4}, 4),
       "index",
       data_file(2, {label_range(1, "DecimalArabicNumerals", "Cover "),
                     label_range(2, "DecimalArabicNumerals")}),
       "\\indexentry{index}{Cover 1}\n\\indexentry{index}{1}\n\\indexentry{index}{ERROR}\n"
       "\\indexentry{index}{ERROR}\n",
       "Warning: the page text has 4 pages, the page labels are for 2 pages\n"
       "Warning: makeindex cannot read the page label: Cover 1\n"
       "Error: page_labels index out of range\n"
       "Warning: makeindex cannot read the page label: ERROR\n"
       "Error: page_labels index out of range\n"},
      // makeindex's and TeX's special characters in headings.
      {{"--format=idx"},
       "a@b!  c|d\"e  end{array  x_y",
       "a@b\nc|d\"e\nend{array\nx_y",
       "",
       "\\indexentry{a\"@b}{1}\n\\indexentry{c\"|d\"\"e}{1}\n"
       "\\indexentry{end\"{array@end\\{array}{1}\n\\indexentry{x_y@x\\_y}{1}\n"},
  });
}

TEST(IndexOptions, SkipPages) {
  expect_cases({
      {{"--skip-pages=1"}, kIndexPages, "index", "", "index, 2, 3, 4, 5, 7\n\n"},
      {{"--skip-pages=2-4,7,100-200"}, kIndexPages, "index", "", "index, 1, 5\n\n"},
      {{"--skip-pages=99999999999999999999999"},
       kIndexPages,
       "index",
       "",
       "index, 1, 2, 3, 4, 5, 7\n\n"},
      // A skipped page inside a phrase ends it; none begins on it.
      {{}, "page\flabels\fpage\f", "page\nlabels", "", "page labels page, 1\n\n"},
      {{"--skip-pages=2"}, "page\flabels\fpage\f", "page\nlabels", "", "page, 1, 3\n\n"},
      {{"--skip-pages=1"}, "page\flabels\fpage\f", "page\nlabels", "", "labels page, 2\n\n"},
      {{"--skip-pages=2", "--format=tsv"},
       "page\flabels\fpage\f",
       "page\nlabels",
       "",
       kBom + "page\t1\npage\t3\n"},
  });
}

// Four pages with a head on alternate pages and a foot on every page.
const std::string kHeadedPages =
    "LAMPS AND LIGHTS\nThe lantern room.\nPage 1 \xE2\x80\x94 signal guide\n\f"
    "Chapter Two\nThe signal lantern\nPage 2 \xE2\x80\x94 signal guide\n\f"
    "LAMPS AND LIGHTS\nA lantern.\nPage 3 \xE2\x80\x94 signal guide\n\f"
    "Chapter Two\nlamps\nPage iv \xE2\x80\x94 signal guide\n\f";

TEST(IndexOptions, SkipRunningHeads) {
  expect_cases({
      {{},
       kHeadedPages,
       "lamps\nlantern\nsignal\nchapter",
       "",
       "chapter, 2, 4\nlamps, 1, 3, 4\nlantern, 1, 3\nsignal, 1, 2, 3, 4\n"
       "signal lantern, 2\n\n"},
      {{"--skip-running-heads"},
       kHeadedPages,
       "lamps\nlantern\nsignal\nchapter",
       "",
       "lamps, 4\nlantern, 1, 3\nsignal lantern, 2\n\n"},
      // Skipped pages still count as neighbours.
      {{"--skip-running-heads", "--skip-pages=3"},
       kHeadedPages,
       "lamps\nlantern\nsignal",
       "",
       "lamps, 4\nlantern, 1\nsignal lantern, 2\n\n"},
      // A head ends the phrase that runs into it over a formfeed.
      {{},
       "Dim lantern\fLamps\nbody one\n\fOld lantern\fLamps\nbody two\n\f",
       "lantern\nlamps",
       "",
       "lantern lamps, 1, 3\n\n"},
      {{"--skip-running-heads"},
       "Dim lantern\fLamps\nbody one\n\fOld lantern\fLamps\nbody two\n\f",
       "lantern\nlamps",
       "",
       "lantern, 1, 3\n\n"},
  });
}

TEST(IndexOptions, RunningHeadsUnderTheWordRules) {
  // A head's words are those of the word rules: «- 1 - Intro alpha» is
  // «Intro alpha» once «-» splits words, and so is «Intro», a no-break space
  // and «alpha» under --unicode.
  const std::string dashed = "- 1 - Intro alpha\nsee body one\f- Intro alpha 2\nsee body two\n";
  const std::string spaced =
      "Intro\xC2\xA0"
      "alpha\nsee body one\fIntro alpha 2\nsee body two\n";
  const std::string keywords = "intro\nalpha\nbody";
  expect_cases({
      {{"--skip-running-heads"}, dashed, keywords, "", "body, 1, 2\nintro alpha, 1, 2\n\n"},
      {{"--split-at=-", "--skip-running-heads"}, dashed, keywords, "", "body, 1, 2\n\n"},
      {{"--split-at=-", "--unicode", "--skip-running-heads"},
       dashed,
       keywords,
       "",
       "body, 1, 2\n\n"},
      {{"--skip-running-heads"}, spaced, keywords, "", "body, 1, 2\nintro alpha, 2\n\n"},
      {{"--unicode", "--skip-running-heads"}, spaced, keywords, "", "body, 1, 2\n\n"},
  });
}

TEST(IndexOptions, EachKeyword) {
  expect_cases({
      // A keyword that only stands next to others gets a line of its own.
      {{}, "Signal lantern.", "signal\nlantern", "", "signal lantern, 1\n\n"},
      {{"--each-keyword"},
       "Signal lantern.",
       "signal\nlantern",
       "",
       "lantern, 1\nsignal, 1\nsignal lantern, 1\n\n"},
      // A line of several words is matched as its run of tokens, over single
      // white-space bytes and a formfeed; its own line and an equal phrase
      // share one line.
      {{"--each-keyword"},
       "Table of\nContents.\f(table of\fcontents)\ftable  of contents\f",
       "table of contents",
       "",
       "table of contents, 1, 2\n\n"},
      {{"--each-keyword"},
       "page labels\n\fpage\n\flabels page labels",
       "page\nlabels\npage labels",
       "",
       "labels, 1, 3\nlabels page labels, 3\npage, 1, 2, 3\npage labels, 1, 3\n\n"},
      {{"--each-keyword"},
       "of the table of the table of contents",
       "table of contents\nthe table",
       "",
       "table of contents, 1\nthe table, 1\n\n"},
      // Without --each-keyword a line of several words never matches.
      {{}, "table of contents", "table of contents", "", "\n"},
  });
}

TEST(IndexOptions, StopAtPunctuation) {
  expect_cases({
      {{},
       "wick. Tube; (page) labels e-mail",
       "wick\ntube\npage\nlabels\ne-mail",
       "",
       "wick tube page labels e-mail, 1\n\n"},
      {{"--stop-at-punctuation"},
       "wick. Tube; (page) labels e-mail",
       "wick\ntube\npage\nlabels\ne-mail",
       "",
       "labels e-mail, 1\npage, 1\ntube, 1\nwick, 1\n\n"},
      {{"--stop-at-punctuation", "--each-keyword"},
       "table. of contents\ftable of contents.",
       "table of contents",
       "",
       "table of contents, 2\n\n"},
      {{"--each-keyword"},
       "table. of contents\ftable of contents.",
       "table of contents",
       "",
       "table of contents, 1, 2\n\n"},
  });
}

TEST(IndexOptions, StopAtPunctuationUnderTheUnicodeRules) {
  // White space of several bytes parts words as a blank does: it is no
  // punctuation cut off the word in front of it. A dot still is.
  const std::string keywords = "alpha\nbeta";
  const std::string phrase = "alpha beta, 1\n\n";
  const std::string apart = "alpha, 1\nbeta, 1\n\n";
  expect_cases({
      {{"--unicode", "--stop-at-punctuation"},
       "alpha\xC2\xA0"
       "beta",
       keywords,
       "",
       phrase},
      {{"--unicode", "--stop-at-punctuation"},
       "alpha\xE2\x80\x83"
       "beta",
       keywords,
       "",
       phrase},
      {{"--unicode", "--stop-at-punctuation"},
       "alpha\xE3\x80\x80"
       "beta",
       keywords,
       "",
       phrase},
      {{"--unicode", "--split-at=\xC2\xB7", "--stop-at-punctuation"},
       "alpha\xC2\xB7"
       "beta",
       keywords,
       "",
       phrase},
      {{"--unicode", "--split-at=\xF0\x9F\x94\xB9", "--stop-at-punctuation"},
       "alpha\xF0\x9F\x94\xB9"
       "beta",
       keywords,
       "",
       phrase},
      {{"--unicode", "--stop-at-punctuation"},
       "alpha.\xC2\xA0"
       "beta",
       keywords,
       "",
       apart},
      {{"--unicode", "--stop-at-punctuation"}, "alpha\xC2\xA0(beta", keywords, "", apart},
      // Nor do such characters cut the lines of several words.
      {{"--unicode", "--stop-at-punctuation", "--each-keyword"},
       "alpha\xC2\xA0"
       "beta",
       "alpha beta",
       "",
       phrase},
      {{"--unicode", "--stop-at-punctuation", "--each-keyword"},
       "alpha.\xC2\xA0"
       "beta",
       "alpha beta",
       "",
       "\n"},
  });
}

TEST(IndexOptions, CheckKeywords) {
  const std::string keywords =
      "lantern\nMarks \nx86\n\\section\nfog signal\ntable  of\ndim\nmissing\ne.g\n";
  expect_cases({
      {{"--check-keywords"},
       fixture::kPageText,
       keywords,
       "",
       "dim, 3\nlantern, 1, 2, 5\n\n",
       "Warning: keyword can never match: \\section\n"
       "Warning: keyword not found: e.g\n"
       "Warning: keyword can never match: fog signal\n"
       "Warning: keyword can never match: marks \n"
       "Warning: keyword not found: missing\n"
       "Warning: keyword can never match: table  of\n"
       "Warning: keyword can never match: x86\n"},
      {{"--check-keywords", "--each-keyword"},
       fixture::kPageText,
       keywords,
       "",
       "dim, 3\nfog signal, 4\nlantern, 1, 2, 5\n\n",
       "Warning: keyword can never match: \\section\n"
       "Warning: keyword not found: e.g\n"
       "Warning: keyword can never match: marks \n"
       "Warning: keyword not found: missing\n"
       "Warning: keyword can never match: table  of\n"
       "Warning: keyword can never match: x86\n"},
      // Skipped pages do not count as places where a keyword occurs.
      {{"--check-keywords", "--skip-pages=6"},
       fixture::kPageText,
       "brass\n",
       "",
       "\n",
       "Warning: keyword not found: brass\n"},
  });
}

TEST(IndexOptions, FoldPlurals) {
  expect_cases({
      {{"--fold-plurals"},
       "Sentences. A sentence.\n\fEntries\n\fentry",
       "sentence\nentry",
       "",
       "entry, 2, 3\nsentence, 1\n\n"},
      // The line's own text heads the line; the first line of a stem takes
      // the tokens of the others.
      {{"--fold-plurals"}, "Sentences. A sentence.", "sentences", "", "sentences, 1\n\n"},
      {{"--fold-plurals", "--each-keyword"},
       "sentence\n\fsentences",
       "sentences\nsentence",
       "",
       "sentence, 1, 2\n\n"},
      {{"--fold-plurals"}, "wick tubes\n\fwicks tube", "wick\ntube", "", "wick tube, 1, 2\n\n"},
      {{"--fold-plurals", "--each-keyword"},
       "tables of contents",
       "table of content",
       "",
       "table of content, 1\n\n"},
      // Words of three bytes or fewer are left alone.
      {{"--fold-plurals"}, "gas ga", "ga", "", "ga, 1\n\n"},
  });
}

TEST(IndexOptions, DisplayCase) {
  expect_cases({
      {{"--display-case"},
       "LaTeX and latex, or LaTeX; so PDF, a pdf, the PDF.\n\fUnicode or unicode",
       "latex\npdf\nunicode",
       "",
       "LaTeX, 1\nPDF, 1\nUnicode, 2\n\n"},
      // A phrase is spelled word by word.
      {{"--display-case"},
       "PDF files are pdf files, and PDF.",
       "pdf\nfiles",
       "",
       "PDF, 1\nPDF files, 1\n\n"},
      // A plural form never heads a singular line.
      {{"--display-case", "--fold-plurals"},
       "Sentences Sentences sentence",
       "sentence",
       "",
       "sentence, 1\n\n"},
      {{"--display-case", "--fold-plurals"},
       "Sentences Sentences",
       "sentence",
       "",
       "sentence, 1\n\n"},
      {{"--display-case", "--format=idx"},
       "LaTeX, latex or LaTeX and pdf",
       "latex\npdf",
       "",
       "\\indexentry{latex@LaTeX}{1}\n\\indexentry{pdf}{1}\n"},
      {{"--display-case", "--format=tsv"}, "LaTeX", "latex", "", kBom + "LaTeX\t1\n"},
  });
}

TEST(IndexOptions, DisplayCaseUnderTheUnicodeRules) {
  // The spellings are the text's before case folding: ASCII and other
  // capitals, German nouns; presentation forms (the ligature ﬁ, a soft
  // hyphen, a decomposed letter) read as letters, a byte that is no UTF-8
  // as U+FFFD.
  const std::string strasse =
      "Stra\xC3\x9F"
      "e";
  const std::string aerger = "\xC3\x84rger";
  expect_cases({
      {{"--unicode", "--display-case"},
       "LaTeX and latex, or LaTeX.\fSo Unicode or unicode",
       "latex\nunicode",
       "",
       "LaTeX, 1\nUnicode, 2\n\n"},
      {{"--unicode", "--display-case"},
       "die " + strasse + ", die STRASSE, die " + strasse + ". Und " + aerger +
           ", \xC3\xA4rger, A\xCC\x88rger.",
       "strasse\n\xC3\xA4rger",
       "",
       strasse + ", 1\n" + aerger + ", 1\n\n"},
      {{"--unicode", "--display-case"},
       "\xEF\xAC\x81rma, Fir\xC2\xADma, Firma. Und X\xFFy, X\xFFy, x\xFFy.",
       "firma\nx\xFFy",
       "",
       "Firma, 1\nX\xEF\xBF\xBDy, 1\n\n"},
      // A phrase is spelled word by word.
      {{"--unicode", "--display-case"},
       aerger + " " + strasse + ", und \xC3\xA4rger",
       "strasse\n\xC3\xA4rger",
       "",
       aerger + ", 1\n" + aerger + " " + strasse + ", 1\n\n"},
      {{"--unicode", "--display-case", "--format=idx"},
       "LaTeX and " + aerger,
       "latex\n\xC3\xA4rger",
       "",
       "\\indexentry{latex@LaTeX}{1}\n\\indexentry{\xC3\xA4rger@" + aerger + "}{1}\n"},
  });
}

TEST(IndexOptions, IndexIsTheRecommendedSet) {
  // A small book: contents on page 1, a running head on pages 2 to 5, «wick.
  // Tube» cut at its full stop, plurals, LaTeX's own spelling.
  const std::string book =
      "Contents\nLanterns 2\n\f"
      "LAMP CARE\nTrim the wick. Tube glass and lanterns.\n2\n\f"
      "LAMP CARE\nA lantern with LaTeX notes; a wick tube.\n3\n\f"
      "LAMP CARE\nlantern LaTeX.\n4\n\f"
      "LAMP CARE\nOne lantern; latex. A tube.\n5\n\f";
  const std::string keywords = "lantern\nwick\ntube\nlatex\ncare\nwick tube\nnowhere\n";
  expect_cases({
      {{},
       book,
       keywords,
       "",
       "care, 2, 3, 5\ncare lantern latex, 4\nlantern, 3\nlantern latex, 5\nlatex, 3\ntube, 5\n"
       "wick tube, 2, 3\n\n"},
      {{"--ranges", "--skip-running-heads", "--each-keyword", "--stop-at-punctuation",
        "--check-keywords", "--fold-plurals", "--display-case", "--terms-only", "--subentries",
        "--skip-pages=1"},
       book,
       keywords,
       "",
       "lantern, 2\xE2\x80\x93"
       "5\nLaTeX, 3\xE2\x80\x93"
       "5\ntube, 2, 3, 5\n"
       "wick, 2, 3\n  tube, 3\n\n",
       "Warning: keyword not found: care\nWarning: keyword not found: nowhere\n"},
      // Without the keyword lines' own options, the runs and the lines of
      // several words are entries of their own, as before.
      {{"--ranges", "--skip-running-heads", "--each-keyword", "--stop-at-punctuation",
        "--check-keywords", "--fold-plurals", "--display-case", "--skip-pages=1"},
       book,
       keywords,
       "",
       "lantern, 2\xE2\x80\x93"
       "5\nlantern LaTeX, 4\nLaTeX, 3\xE2\x80\x93"
       "5\ntube, 2, 3, 5\n"
       "wick, 2, 3\nwick tube, 3\n\n",
       "Warning: keyword not found: care\nWarning: keyword not found: nowhere\n"},
  });
}

}  // namespace

namespace {

// Does --skip-running-heads read a page text that cannot be read twice, such
// as a pipe, as it reads a file?
TEST(IndexOptions, RunningHeadsOfAPipe) {
  const std::string dir = cli::scratch_dir();
  const std::string keywords = cli::write_file(dir, "keywords.txt", "lamps\nlantern\nsignal\n");
  const run_result r = run(kLeafcite, {"--skip-running-heads", "/dev/stdin", keywords},
                           cli::stdin_source::pipe(kHeadedPages));
  EXPECT_EQ(r.out, "lamps, 4\nlantern, 1, 3\nsignal lantern, 2\n\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// Do the options work under the word rules of --unicode and --split-at?
TEST(IndexOptions, UnderTheWordRules) {
  expect_cases({
      {{"--unicode", "--stop-at-punctuation", "--each-keyword"},
       "\xC3\x96l. Kanne \xC3\x96l Kanne",
       "\xC3\xB6l\nkanne",
       "",
       "kanne, 1\nkanne \xC3\xB6l kanne, 1\n\xC3\xB6l, 1\n\n"},
      // A --split-at character in a keyword line can never be matched.
      {{"--split-at=-", "--check-keywords"},
       "e-mail",
       "e-mail\nmail",
       "",
       "mail, 1\n\n",
       "Warning: keyword can never match: e-mail\n"},
  });
}

}  // namespace
