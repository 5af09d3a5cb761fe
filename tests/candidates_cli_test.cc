// Command-line tests of termsift's candidates report: each runs the built
// program and compares standard output, standard error and the exit status
// byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lighthouse_fixture.h"
#include "run_program.h"

namespace {

using cli::stdin_source;
using fixture::header;

const std::string kProgram = TERMSIFT_BIN;
const std::string kLeafcite = LEAFCITE_BIN;
const std::string kWarning = "warning: invalid window size; defaulting to 2\n";

// The lighthouse text (lighthouse_fixture.h) has six pages. Every word is
// a candidate, and a run of two occurrences ("brass brass"); the fitted
// model ranks them (its probabilities are in the --details case below).
const std::string kCandidates =
    "#candidates\nbrass brass\ngallery\nbeacon\nbrass\nwick\nsignal\nlantern\nfog\ndim\n\n";

struct fixture_file {
  std::string dir = cli::scratch_dir();
  std::string path = cli::write_file(dir, "lighthouse.txt", fixture::kPageText);
};

// Does the report come out the same from a file, from standard input
// redirected from the file, and through a pipe?
TEST(CandidatesCli, ListsTermsBestFirstFromEveryInput) {
  const fixture_file text;
  expect_run(cli::run(kProgram, {"2", "candidates", text.path}), header(text.path, 2) + kCandidates,
             "", 0);
  expect_run(cli::run(kProgram, {"2", "candidates", "-"}, stdin_source::from_file(text.path)),
             header("-", 2) + kCandidates, "", 0);
  expect_run(cli::run(kProgram, {"2", "candidates", "-"}, stdin_source::pipe(fixture::kPageText)),
             header("-", 2) + kCandidates, "", 0);
  expect_run(cli::run(kProgram, {"1", "candidates", "-"}), header("-", 2) + "#candidates\n\n",
             kWarning, 0);  // no words: every window size fails its test
}

// Is a file whose size the system does not tell (a /proc file, of size 0
// but with text) read as its copy in a regular file is?
TEST(CandidatesCli, FileOfUnknownSize) {
  const std::string proc = "/proc/version";
  const std::string text = cli::read_file(proc);
  if (text.empty()) GTEST_SKIP() << proc << " is not there or empty";
  const std::string copy = cli::write_file(cli::scratch_dir(), "version.txt", text);
  const cli::run_result expected = cli::run(kProgram, {"--details", "1", "candidates", copy});
  ASSERT_EQ(expected.status, 0);
  ASSERT_NE(expected.out.find("#candidates\n"), std::string::npos);
  const std::string list = expected.out.substr(expected.out.find("#candidates\n"));
  ASSERT_NE(list, "#candidates\n\n");
  expect_run(cli::run(kProgram, {"--details", "1", "candidates", proc}), header(proc, 1) + list,
             expected.err, 0);
}

// Does --top cap the list, and does --details add the figures after a tab?
TEST(CandidatesCli, TopAndDetails) {
  const fixture_file text;
  const std::string head = header(text.path, 2);
  const struct {
    std::vector<std::string> options;
    std::string report;
  } cases[] = {
      {{"--top=2"}, "#candidates\nbrass brass\ngallery\n\n"},
      {{"--top=1000000"}, kCandidates},
      {{"--top=7", "--top=1"}, "#candidates\nbrass brass\n\n"},  // the last one counts
      {{"--details", "--top=3"},
       "#candidates\n"
       "brass brass\t2\t1\t6\t6\t0.1199\tbrass brass\t0.00\t0.00\t0.00\t0.00\t0\n"
       "gallery\t5\t2\t2\t5\t0.1187\tgallery\t0.00\t0.00\t0.00\t0.00\t0\n"
       "beacon\t5\t2\t1\t3\t0.1171\tbeacon\t0.00\t0.00\t0.00\t0.00\t0\n\n"},
      {{"--", "--details"}, ""},  // "--" ends the options: four arguments
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.options;
    for (const std::string& arg : {std::string("2"), std::string("candidates"), text.path}) {
      args.push_back(arg);
    }
    SCOPED_TRACE(args.front());
    if (c.report.empty()) {
      expect_run(cli::run(kProgram, args), "", fixture::kTermsiftUsage, 1);
    } else {
      expect_run(cli::run(kProgram, args), head + c.report, "", 0);
    }
  }
}

// Do --top and --details refuse other report styles, and bad counts, with
// the usage text?
TEST(CandidatesCli, OptionErrors) {
  const fixture_file text;
  const std::string usage = fixture::kTermsiftUsage;
  const std::string needs = "error: option needs the report style candidates: ";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--top=5", "2", "keywords_only", text.path}, needs + "--top\n" + usage},
      {{"--details", "2", "frequency", text.path}, needs + "--details\n" + usage},
      {{"--details", "--top=2", "2", "all_reports", "missing.txt"}, needs + "--details\n" + usage},
      {{"--top=0", "2", "candidates", text.path}, "error: invalid option: --top=0\n" + usage},
      {{"--top=", "2", "candidates", text.path}, "error: invalid option: --top=\n" + usage},
      {{"--top=x", "2", "candidates", text.path}, "error: invalid option: --top=x\n" + usage},
      {{"--top=+3", "2", "candidates", text.path}, "error: invalid option: --top=+3\n" + usage},
      {{"--top=99999999999999999999", "2", "candidates", text.path},
       "error: invalid option: --top=99999999999999999999\n" + usage},
      {{"--top", "2", "candidates", text.path}, "error: invalid option: --top\n" + usage},
      {{"--details=1", "2", "candidates", text.path},
       "error: invalid option: --details=1\n" + usage},
      {{"--top=0", "--bogus", "2", "candidates", text.path},
       "error: invalid option: --top=0\n" + usage},        // the first bad one
      {{"--top=2", "2", "Candidates", text.path}, usage},  // no report style: usage only
      {{"--unicode", "--split-at=\xC3\xA4", "2", "candidates", text.path},
       "error: letters cannot split words: \xC3\xA4\n"},
      {{"--stop-words=" + text.dir + "/missing.txt", "2", "candidates", text.path},
       "error: unable to open file: " + text.dir + "/missing.txt\n" + usage},
      {{"2", "candidates", text.dir + "/missing.txt"},
       "error: unable to open file: " + text.dir + "/missing.txt\n" + usage},
      {{"2", "candidates", text.dir}, "error: unable to open file: " + text.dir + "\n" + usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    expect_run(cli::run(kProgram, c.args), "", c.err, 1);
  }
}

// Do --split-at and --stop-words cut the words and choose the stop words of
// the candidates? A split byte is white space between the words of a run;
// the listed stop words stand in place of the ten, so "the" is a word then.
TEST(CandidatesCli, SplitBytesAndStopWords) {
  const std::string dir = cli::scratch_dir();
  const std::string text = cli::write_file(dir, "notes.txt",
                                           "Read the page_layout notes here.\f"
                                           "Read the page_layout notes there.\f"
                                           "Read the page_layout notes again.\f");
  const std::string stops = cli::write_file(dir, "stops.txt", "notes\nREAD\n");
  const struct {
    std::vector<std::string> options;
    std::string report;
  } cases[] = {
      {{},
       "page_layout\npage_layout notes\nread\nnotes\nread the page_layout notes\n"
       "read the page_layout\nagain\nhere\nthere\n"},
      {{"--split-at=_"},
       "layout notes\npage layout\npage layout notes\nlayout\npage\nread\nnotes\nread the page\n"
       "read the page layout\nagain\nhere\nthere\n"},
      {{"--stop-words=" + stops}, "the page_layout\npage_layout\nthe\nagain\nhere\nthere\n"},
      {{"--stop-words=" + stops, "--split-at=_"},
       "page layout\nthe page layout\nthe page\nlayout\npage\nthe\nagain\nhere\nthere\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.options;
    for (const std::string& arg : {std::string("2"), std::string("candidates"), text}) {
      args.push_back(arg);
    }
    SCOPED_TRACE(args.front());
    expect_run(cli::run(kProgram, args), header(text, 2) + "#candidates\n" + c.report + "\n", "",
               0);
  }
}

// The lines of a candidates report with --details, each with only the
// fields that the counting decides: the term, its occurrences, pages, first
// and last page, and its spelling (not the score, which the ranking
// decides, nor the figures after the spelling).
std::vector<std::string> lines_without_scores(const std::string& report) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = report.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const std::string line = report.substr(start, end - start);
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
      const std::size_t tab = line.find('\t', from);
      fields.push_back(line.substr(from, tab == std::string::npos ? tab : tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    std::string kept = fields[0];
    for (std::size_t i = 1; i < fields.size() && i <= 6; ++i) {
      if (i != 5) kept += "\t" + fields[i];
    }
    lines.push_back(kept);
  }
  return lines;
}

// Does --unicode cut, normalise and fold the words of a German text, with
// --split-at and --stop-words, from a file and through a pipe? Under the
// byte rules "Gürtel" and the no-break space after it are inside one word,
// and "große" stays as written; under --unicode the no-break space is
// white space, ß is folded to "ss" (so that "Straße" and "STRASSE" are one
// term), and the spelling keeps the text's own letters.
TEST(CandidatesCli, UnicodeRulesOnGermanText) {
  const std::string dir = cli::scratch_dir();
  const std::string page_text =
      "Die gro\xC3\x9F"
      "e Linse der Sternwarte. Der G\xC3\xBCrtel\xC2\xA0leuchtet hell.\n"
      "Die Stra\xC3\x9F"
      "e zum G\xC3\xBCrtel\xE2\x80\x94Orion.\n\f"
      "Eine gro\xC3\x9F"
      "e Linse und die Stra\xC3\x9F"
      "e. Der G\xC3\xBCrtel\xC2\xA0leuchtet.\n\f"
      "Die gro\xC3\x9F"
      "e Linse, die STRASSE und der G\xC3\xBCrtel\xC2\xA0leuchtet\xE2\x80\x94Orion."
      "\n\f";
  const std::string text = cli::write_file(dir, "sterne.txt", page_text);
  const struct {
    std::vector<std::string> options;
    std::vector<std::string> listed;  // lines of the report, without their scores
    std::vector<std::string> absent;  // terms that are no line of it
  } cases[] = {
      {{},
       {"gro\xC3\x9F"
        "e\t3\t3\t1\t3\tgro\xC3\x9F"
        "e",
        "linse\t3\t3\t1\t3\tLinse"},
       {"g\xC3\xBCrtel", "grosse"}},
      {{"--unicode"},
       {"grosse\t3\t3\t1\t3\tgro\xC3\x9F"
        "e",
        "g\xC3\xBCrtel\t3\t3\t1\t3\tG\xC3\xBCrtel",
        "strasse\t3\t3\t1\t3\tStra\xC3\x9F"
        "e",
        "grosse linse\t3\t3\t1\t3\tgro\xC3\x9F"
        "e Linse",
        "die strasse\t3\t3\t1\t3\tDie Stra\xC3\x9F"
        "e"},
       {"gro\xC3\x9F"
        "e",
        "g\xC3\xBCrtel\xC2\xA0leuchtet"}},
      {{"--unicode", "--stop-words=german"},
       {"grosse linse\t3\t3\t1\t3\tgro\xC3\x9F"
        "e Linse"},
       {"die", "der", "die strasse"}},
      {{"--split-at=\xE2\x80\x94", "--unicode"},
       {"g\xC3\xBCrtel\t4\t3\t1\t3\tG\xC3\xBCrtel",
        "g\xC3\xBCrtel leuchtet\t3\t3\t1\t3\tG\xC3\xBCrtel leuchtet"},
       {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.options;
    for (const char* arg : {"--details", "2", "candidates"}) args.emplace_back(arg);
    SCOPED_TRACE(args.front());
    std::vector<std::string> piped = args;
    args.push_back(text);
    piped.emplace_back("-");
    const cli::run_result from_file = cli::run(kProgram, args);
    ASSERT_EQ(from_file.status, 0);
    EXPECT_EQ(from_file.err, "");
    ASSERT_TRUE(from_file.out.starts_with(header(text, 2) + "#candidates\n"));
    const cli::run_result from_pipe = cli::run(kProgram, piped, stdin_source::pipe(page_text));
    EXPECT_EQ(from_pipe.out.substr(from_pipe.out.find("#candidates\n")),
              from_file.out.substr(from_file.out.find("#candidates\n")));
    const std::vector<std::string> lines = lines_without_scores(from_file.out);
    for (const std::string& line : c.listed) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    for (const std::string& term : c.absent) {
      for (const std::string& line : lines) EXPECT_NE(line.substr(0, line.find('\t')), term);
    }
  }
}

// Is the window size tested and shown as for every report style, without
// changing the list? The text has nine distinct counted words.
TEST(CandidatesCli, WindowSizeIsTestedAndShown) {
  const fixture_file text;
  for (const auto& [arg, shown, err] : std::vector<std::tuple<std::string, int, std::string>>{
           {"9", 9, ""}, {"3pages", 3, ""}, {"10", 2, kWarning}, {"0", 2, kWarning}}) {
    SCOPED_TRACE(arg);
    expect_run(cli::run(kProgram, {arg, "candidates", text.path}),
               header(text.path, shown) + kCandidates, err, 0);
  }
}

// Is the report a keyword list as it stands? leafcite skips its title
// lines and its empty line, and writes what it writes for the bare terms.
TEST(CandidatesCli, IsAKeywordListForLeafcite) {
  const fixture_file text;
  const cli::run_result listed = cli::run(kProgram, {"2", "candidates", text.path});
  const std::string list = cli::write_file(text.dir, "candidates.txt", listed.out);
  const std::string bare =
      cli::write_file(text.dir, "bare.txt",
                      "gallery\nbeacon\nbrass brass\nsignal\nwick\nbrass\nlantern\nfog\ndim\n");
  const cli::run_result expected = cli::run(kLeafcite, {text.path, bare});
  ASSERT_EQ(expected.status, 0);
  ASSERT_NE(expected.out, "");
  expect_run(cli::run(kLeafcite, {text.path, list}), expected.out, "", 0);
}

// Under --unicode, is the report of the German sample a keyword list that
// leafcite finds whole under the same rules: no keyword that never matches
// or is not found, words with umlauts among the terms?
TEST(CandidatesCli, UnicodeReportIsAKeywordListForLeafcite) {
  const std::string sample = std::string(SAMPLES_DIR) + "/sternwarte.txt";
  const cli::run_result listed =
      cli::run(kProgram, {"--unicode", "--stop-words=german", "5", "candidates", sample});
  ASSERT_EQ(listed.status, 0);
  EXPECT_EQ(listed.err, "");
  EXPECT_NE(listed.out.find("\ng\xC3\xBCrtel\n"), std::string::npos);
  const std::string list = cli::write_file(cli::scratch_dir(), "candidates.txt", listed.out);
  const cli::run_result references =
      cli::run(kLeafcite, {"--unicode", "--each-keyword", "--check-keywords", sample, list});
  EXPECT_EQ(references.status, 0);
  EXPECT_EQ(references.err, "");
  EXPECT_NE(references.out.find("\ng\xC3\xBCrtel, "), std::string::npos);
}

// Does leafcite --each-keyword give every term of several words a
// reference line of its own?
TEST(CandidatesCli, EveryMultiWordTermGetsALineFromLeafcite) {
  const std::string dir = cli::scratch_dir();
  const std::string text = cli::write_file(dir, "book.txt",
                                           "The table of contents lists the page layout.\f"
                                           "A page layout here, and the table of contents there.\f"
                                           "Again the table of contents: page layout rules.\f"
                                           "Page layout, page layout.\f");
  const cli::run_result listed = cli::run(kProgram, {"2", "candidates", text});
  ASSERT_EQ(listed.status, 0);
  const std::string list = cli::write_file(dir, "candidates.txt", listed.out);
  const cli::run_result references = cli::run(kLeafcite, {"--each-keyword", text, list});
  ASSERT_EQ(references.status, 0);
  std::vector<std::string> terms;
  for (std::size_t start = 0, end; (end = listed.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const std::string line = listed.out.substr(start, end - start);
    if (line.find(' ') != std::string::npos && line[0] != '#') terms.push_back(line);
  }
  EXPECT_EQ(terms, (std::vector<std::string>{"page layout", "table of contents"}));
  for (const std::string& term : terms) {
    EXPECT_NE(references.out.find("\n" + term + ", "), std::string::npos) << term;
  }
}

// Does --help name the options and the report style?
TEST(CandidatesCli, HelpNamesTheOptionsAndTheStyle) {
  const cli::run_result help = cli::run(kProgram, {"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* text : {"--top=K", "--details", "candidates"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  }
}

}  // namespace
