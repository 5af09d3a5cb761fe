// leafcite as its users see it: the bytes of standard output and standard
// error and the exit status of the built program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lighthouse_fixture.h"
#include "run_program.h"

namespace {

using cli::run;
using cli::run_result;
using cli::stdin_source;

const std::string kLeafcite = LEAFCITE_BIN;
const std::string kTermsift = TERMSIFT_BIN;
const std::string kExamples = EXAMPLES_DIR;

const std::string& kUsage = fixture::kLeafciteUsage;

using cli::expect_run;

// A scratch directory with a page text, a keyword list and a document data
// file that go together.
struct Fixture : ::testing::Test {
  std::string dir = cli::scratch_dir();

  std::string file(const std::string& name, const std::string& text) {
    return cli::write_file(dir, name, text);
  }
};

TEST(LeafciteCli, WrongArgumentCountPrintsTheUsage) {
  const std::vector<std::vector<std::string>> arg_lists = {
      {}, {"text.txt"}, {"a", "b", "c", "d"}, {"a", "b", "c", "d", "e"}};
  for (const auto& args : arg_lists) {
    SCOPED_TRACE(args.size());
    expect_run(run(kLeafcite, args), "", kUsage, 1);
  }
}

using LeafciteRun = Fixture;

TEST_F(LeafciteRun, PrintsOneLinePerPhraseInByteOrder) {
  // Pages: 0 «Page labels» and «index»; 1 «apple pie», «apples»; 2 «apple».
  // A line feed and a formfeed in a row end a run.
  const std::string text = file("doc.txt",
                                "The (Page) labels, of an index.\n\f"
                                "Apple pie; and apples.\n\f"
                                "An apple.\f");
  const std::string keywords = file("keywords.txt",
                                    "#arguments - input file: doc.txt - window size: 5\n"
                                    "#keywords_only\n"
                                    "\n"
                                    "Page\n"
                                    "LABELS\n"
                                    "labels\n"
                                    "index\n"
                                    "apple\n"
                                    "pie\n"
                                    "apples");  // no line end after the last line
  expect_run(run(kLeafcite, {text, keywords}),
             "apple, 3\n"
             "apple pie, 2\n"
             "apples, 2\n"
             "index, 1\n"
             "page labels, 1\n"
             "\n",
             "", 0);
}

TEST_F(LeafciteRun, KeywordLinesAreTakenWholeAndLoweredAsAscii) {
  // « #x» begins with a blank and is a keyword that no word can match; the
  // CR of a CR LF line end is not part of the keyword; «STOPWORD» is the
  // keyword «stopword»; a byte above 0x7F is not lowered.
  const std::string text = file("doc.txt", "stopword x Caf\xC9s caf\xE9s x Marks\n");
  const std::string keywords = file("keywords.txt", " #x\r\nSTOPWORD\r\nCAF\xC9S\r\nmarks \r\n");
  expect_run(run(kLeafcite, {text, keywords}), "caf\xC9s, 1\nstopword, 1\n\n", "", 0);
}

TEST_F(LeafciteRun, KeywordsFromStandardInput) {
  const std::string text = file("doc.txt", "index\f\fpage\f");
  expect_run(run(kLeafcite, {text, "-"}, stdin_source::pipe("page\nindex\n")),
             "index, 1\npage, 3\n\n", "", 0);
  // A closed standard input cannot be read, like a keyword file that
  // cannot be opened.
  expect_run(run(kLeafcite, {text, "-"}, stdin_source::none()), "",
             "Error: unable to open file: -\n" + kUsage, 1);
}

// A keyword source cut off by a read error would give fewer references
// than it should: the run fails instead, without a reference line.
TEST_F(LeafciteRun, ReadErrorInTheKeywordSourceFailsTheRun) {
  const std::string text = file("doc.txt", "index\f\fpage\f");
  for (const std::string& cut : {std::string("page\nindex\n"), std::string("page\nind")}) {
    SCOPED_TRACE(cut);
    expect_run(run(kLeafcite, {text, "-"}, stdin_source::read_error_after(cut)), "",
               "Error: unable to read file: -\n", 1);
  }
}

TEST_F(LeafciteRun, AHyphenNamesAPageTextFile) {
  expect_run(run(kLeafcite, {"-", "-"}, stdin_source::pipe("index\n")), "",
             "Error: unable to open file: -\n" + kUsage, 1);
  file("-", "index\n");
  const run_result r = run(kLeafcite, {dir + "/-", "-"}, stdin_source::pipe("index\n"));
  expect_run(r, "index, 1\n\n", "", 0);
}

TEST_F(LeafciteRun, PhraseRules) {
  struct Case {
    std::string text;
    std::string out;
  };
  const Case cases[] = {
      // A hyphen standing alone is an empty token and ends the run.
      {"page - labels", "labels, 1\npage, 1\n\n"},
      // Two white-space bytes in a row end the run; one line feed or one
      // CR LF does not; a CR alone is white space like any other.
      {"page  labels", "labels, 1\npage, 1\n\n"},
      {"page\nlabels", "page labels, 1\n\n"},
      {"page\r\nlabels", "page labels, 1\n\n"},
      {"page\r\n\r\nlabels", "labels, 1\npage, 1\n\n"},
      {"page\r labels", "labels, 1\npage, 1\n\n"},
      // A run over a formfeed is recorded at the page on which it began.
      {"x\fpage\flabels", "page labels, 2\n\n"},
      {"page\n\flabels", "labels, 2\npage, 1\n\n"},
      // Repetitions within a run fold; a keyword that comes back after other
      // words is recorded on its new page too.
      {"Index, index page index", "index page index, 1\n\n"},
      {"index of index page", "index, 1\nindex page, 1\n\n"},
      {"index\fof the\f text \fan index",
       "index, 1, 4\n"
       "\n"},
      // One-byte tokens are looked up; bytes that are not letters are cut
      // from the ends of a word.
      {"C. (e-mail:)", "c e-mail, 1\n\n"},
      {"", "\n"},
      {"nothing to find here", "\n"},
  };
  const std::string keywords = file("keywords.txt", "page\nlabels\nindex\nc\ne-mail\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = file("doc.txt", c.text);
    expect_run(run(kLeafcite, {text, keywords}), c.out, "", 0);
  }
}

// The layout in which the producer writes the document data file: an empty
// prefix is the key and one blank, a prefix may hold blanks, and bookmark
// titles may hold anything, key names included.
const std::string kDataFile =
    "InfoBegin\n"
    "InfoKey: Title\n"
    "InfoValue: Lights and Labels\n"
    "PdfID0: 00112233445566778899aabbccddeeff\n"
    "NumberOfPages: 8\n"
    "BookmarkBegin\n"
    "BookmarkTitle: Why PageLabelStart: 9 is here\n"
    "BookmarkLevel: 1\n"
    "BookmarkPageNumber: 3\n"
    "PageMediaBegin\n"
    "PageMediaNumber: 1\n"
    "PageMediaRect: 0 0 612 792\n"
    "PageLabelBegin\n"
    "PageLabelNewIndex: 1\n"
    "PageLabelStart: 1\n"
    "PageLabelPrefix: \n"
    "PageLabelNumStyle: NoNumber\n"
    "PageLabelBegin\n"
    "PageLabelNewIndex: 2\n"
    "PageLabelStart: 1\n"
    "PageLabelNumStyle: LowercaseRomanNumerals\n"
    "PageLabelBegin\n"
    "PageLabelNewIndex: 4\n"
    "PageLabelStart: 1\n"
    "PageLabelNumStyle: DecimalArabicNumerals\n"
    "PageLabelBegin\n"
    "PageLabelNewIndex: 6\n"
    "PageLabelStart: 1\n"
    "PageLabelPrefix: Part A-\n"
    "PageLabelNumStyle: DecimalArabicNumerals\n";

// «index» on every page of eight, «page» on the first and the last.
const std::string kEightPages =
    "page index\n\findex\n\findex\n\findex\n\findex\n\findex\n\findex\n\findex x page\n\f";

TEST_F(LeafciteRun, LabelsOfTheDataFileAreInForce) {
  const std::string text = file("doc.txt", kEightPages);
  const std::string keywords = file("keywords.txt", "index\npage\n");
  const std::string data = file("doc.data", kDataFile);
  expect_run(run(kLeafcite, {text, keywords, data}),
             "index, i, ii, 1, 2, Part A-1, Part A-2, Part A-3\n"
             "page, Part A-3\n"
             "page index, \n"
             "\n",
             "", 0);
  // «index» alone on the first page, whose label is empty.
  const std::string first = file("first.txt", "index\fx\fx\fx\fx\fx\fx\fx index\f");
  expect_run(run(kLeafcite, {first, keywords, data}), "index, , Part A-3\n\n", "", 0);
}

TEST_F(LeafciteRun, PagesWithoutALabelPrintError) {
  // Three labels in force, a text of five pages: the counts are reported
  // once the text is read, and each page without a label with its line.
  const std::string text = file("doc.txt", "index\n\fpage\n\fx\n\findex\n\fpage index\n\f");
  const std::string keywords = file("keywords.txt", "index\npage\n");
  const std::string data = file("doc.data",
                                "NumberOfPages: 3\n"
                                "PageLabelNewIndex: 1\n"
                                "PageLabelStart: 1\n"
                                "PageLabelNumStyle: UppercaseLetters\n");
  expect_run(run(kLeafcite, {text, keywords, data}),
             "index, A, ERROR\n"
             "page, B\n"
             "page index, ERROR\n"
             "\n",
             "Warning: the page text has 5 pages, the page labels are for 3 pages\n"
             "Error: page_labels index out of range\n"
             "Error: page_labels index out of range\n",
             0);
}

// Are the pages of the page text counted as the formfeeds, and one more for
// text after the last, when they are weighed against the labels in force?
TEST_F(LeafciteRun, PageTextAndLabelsForAnotherNumberOfPages) {
  const std::string keywords = file("keywords.txt", "index\n");
  const std::string data = file("doc.data", "NumberOfPages: 2\n");
  const std::string warning = "Warning: the page text has ";
  const struct {
    std::string text;
    std::string out;
    std::string err;
  } cases[] = {
      {"index\fx\f", "index, 1\n\n", ""},
      {"index\fx", "index, 1\n\n", ""},
      {"index\fx\f \n\t\r\v", "index, 1\n\n", ""},
      {"\f\f", "\n", ""},
      {"index\fx\f.", "index, 1\n\n", warning + "3 pages, the page labels are for 2 pages\n"},
      {"index\fx\f\nindex", "index, 1, ERROR\n\n",
       warning + "3 pages, the page labels are for 2 pages\n"
                 "Error: page_labels index out of range\n"},
      {"index", "index, 1\n\n", warning + "1 pages, the page labels are for 2 pages\n"},
      {"", "\n", warning + "0 pages, the page labels are for 2 pages\n"},
      {" \n", "\n", warning + "0 pages, the page labels are for 2 pages\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.text + "]");
    const std::string text = file("doc.txt", c.text);
    expect_run(run(kLeafcite, {text, keywords, data}), c.out, c.err, 0);
    // Labels that are not in force are not weighed.
    expect_run(run(kLeafcite, {text, keywords}),
               c.out.find("ERROR") == std::string::npos ? c.out : "index, 1, 3\n\n", "", 0);
  }
}

TEST_F(LeafciteRun, LabelMessagesAndPageNumbersWhenLabelsDoNotFit) {
  const std::string text = file("doc.txt", "index\f\findex\f");
  const std::string keywords = file("keywords.txt", "index\n");
  struct Case {
    std::string data;
    std::string out;
    std::string err;
  };
  const std::string kNotParsed = "Warning: page labels not parsed from data file.\n";
  const Case cases[] = {
      // Two labels made in the unknown style get decimal numbers; the labels
      // fit, so they are in force, though for one page more than the text has.
      {"NumberOfPages: 4\n"
       "PageLabelNewIndex: 1\nPageLabelNumStyle: Arabic\n"
       "PageLabelNewIndex: 3\nPageLabelStart: 10\nPageLabelNumStyle: DecimalArabicNumerals\n",
       "index, 1, 10\n\n",
       "Error: page label style not given; defaulting to numbers\n"
       "Error: page label style not given; defaulting to numbers\n"
       "Warning: the page text has 3 pages, the page labels are for 4 pages\n"},
      // Labels that do not fit are not used: pages print as numbers.
      {"NumberOfPages: 2\nPageLabelNewIndex: 1\nPageLabelStart: 7\nPageLabelNewIndex: 5\n",
       "index, 1, 3\n\n", kNotParsed + "Num Pages: 2, Num Labels: 4\n"},
      {"NumberOfPages: 3\nPageLabelNewIndex: 3\nPageLabelNewIndex: 2\n", "index, 1, 3\n\n",
       kNotParsed + "Num Pages: 3, Num Labels: 4\n"},
      {"", "index, 1, 3\n\n", kNotParsed + "Num Pages: 0, Num Labels: 0\n"},
      {"NumberOfPages: x12\n", "index, 1, 3\n\n", kNotParsed + "Num Pages: 0, Num Labels: 0\n"},
      {"NumberOfPages: -2\n", "index, 1, 3\n\n", kNotParsed + "Num Pages: -2, Num Labels: 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    const std::string data = file("doc.data", c.data);
    expect_run(run(kLeafcite, {text, keywords, data}), c.out, c.err, 0);
  }
}

TEST_F(LeafciteRun, FilesThatCannotBeOpened) {
  const std::string text = file("doc.txt", "index\fpage\f");
  const std::string keywords = file("keywords.txt", "index\n");
  // A data file with an unknown style, so that its messages show when it is
  // read.
  const std::string data = file("doc.data", "NumberOfPages: 1\nPageLabelNumStyle: Roman\n");
  const std::string missing = dir + "/missing";
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
  };
  const Case cases[] = {
      // The keyword file is opened first: nothing else is read.
      {{text, missing, data}, "", "Error: unable to open file: " + missing + "\n" + kUsage, 1},
      {{text, dir, data}, "", "Error: unable to open file: " + dir + "\n" + kUsage, 1},
      // The page text is opened after the data file has been read.
      {{missing, keywords, data},
       "",
       "Error: page label style not given; defaulting to numbers\n"
       "Error: unable to open file: " +
           missing + "\n" + kUsage,
       1},
      {{dir, keywords}, "", "Error: unable to open file: " + dir + "\n" + kUsage, 1},
      // A data file that cannot be opened is a warning; pages print as numbers.
      {{text, keywords, missing},
       "index, 1\n\n",
       "Warning: unable to open file: " + missing + "\n",
       0},
      {{text, keywords, dir}, "index, 1\n\n", "Warning: unable to open file: " + dir + "\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    expect_run(run(kLeafcite, c.args), c.out, c.err, c.status);
  }
}

TEST_F(LeafciteRun, WriteErrorsAreReported) {
  const std::string text = file("doc.txt", "index\f");
  const std::string keywords = file("keywords.txt", "index\n");
  const run_result r = run(kLeafcite, {text, keywords}, {}, "/dev/full");
  EXPECT_EQ(r.err, "Error: unable to write output\n");
  EXPECT_EQ(r.status, 1);
}

TEST_F(LeafciteRun, HugeNumbersInTheDataFileCostNothing) {
  const std::string text = file("doc.txt", "index\fx\findex\f");
  const std::string keywords = file("keywords.txt", "index\n");
  // Two thousand million pages in three ranges: the labels fit only when the
  // page text is that long, but they are counted, not made.
  const std::string many = file("many.data",
                                "NumberOfPages: 2000000000\n"
                                "PageLabelNewIndex: 1\nPageLabelNumStyle: UppercaseRomanNumerals\n"
                                "PageLabelNewIndex: 3\nPageLabelStart: 4999\n"
                                "PageLabelNewIndex: 1000000000\nPageLabelNumStyle: NoNumber\n");
  expect_run(run(kLeafcite, {text, keywords, many}), "index, I, MMMMCMXCIX\n\n",
             "Warning: the page text has 3 pages, the page labels are for 2000000000 pages\n", 0);

  // A letter label of label number 1,500,000,000 is 57,692,308 letters long.
  const std::string letters = file("letters.data",
                                   "NumberOfPages: 3\n"
                                   "PageLabelNewIndex: 1\n"
                                   "PageLabelStart: 1500000000\n"
                                   "PageLabelNumStyle: LowercaseLetters\n");
  const run_result r = run(kLeafcite, {text, keywords, letters});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  // (1500000000 - 1) mod 26 = 17 gives «r», written (1499999999 div 26) + 1
  // times; the third page has the label number two higher: «t» as often.
  const std::string expected =
      "index, " + std::string(57692308, 'r') + ", " + std::string(57692308, 't') + "\n\n";
  EXPECT_TRUE(r.out == expected) << "output of " << r.out.size() << " bytes";
}

TEST(LeafcitePipeline, KeywordListOfTermsiftOnTheSample) {
  const std::string text = kExamples + "/sample.txt";
  const std::string data = kExamples + "/sample.data";
  const run_result keywords = run(kTermsift, {"5", "keywords_only", text});
  ASSERT_EQ(keywords.status, 0);
  ASSERT_EQ(keywords.err, "");

  // The list through a pipe and from a file give the same references.
  const run_result piped = run(kLeafcite, {text, "-", data}, stdin_source::pipe(keywords.out));
  const std::string dir = cli::scratch_dir();
  const std::string list = cli::write_file(dir, "keywords.txt", keywords.out);
  const run_result from_file = run(kLeafcite, {text, list, data});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, "");
  EXPECT_EQ(piped.out, from_file.out);

  // Every keyword of the list, apart from those that only ever stand next
  // to other keywords, heads a line; the front matter prints in roman.
  EXPECT_NE(piped.out.find("\nattendants, i, ii\n"), std::string::npos) << piped.out;
  EXPECT_NE(piped.out.find("\nlogbook, "), std::string::npos);
  EXPECT_TRUE(piped.out.ends_with("\n\n"));

  // Without the data file the same pages print as numbers, four higher.
  const run_result numbers = run(kLeafcite, {text, list});
  EXPECT_NE(numbers.out.find("\nattendants, 1, 2\n"), std::string::npos);
}

}  // namespace
