// Command-line tests of termsift: each runs the built program and compares
// standard output, standard error and the exit status byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lighthouse_fixture.h"
#include "run_program.h"

namespace {

using cli::expect_run;
using cli::joined;
using cli::stdin_source;
using fixture::header;

const std::string kProgram = TERMSIFT_BIN;
const std::string kSample = std::string(EXAMPLES_DIR) + "/sample.txt";
const std::string kWarning = "warning: invalid window size; defaulting to 2\n";

std::string open_error(const std::string& name) {
  return "error: unable to open file: " + name + "\n" + fixture::kTermsiftUsage;
}

// The lines of `text`, without their newlines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct fixture_file {
  std::string dir = cli::scratch_dir();
  std::string path = cli::write_file(dir, "lighthouse.txt", fixture::kPageText);
};

// Wrong use of the command line: the usage text alone, whatever the other
// arguments are. A bad report style is found before the file is opened, so
// even a missing file is not reported.
TEST(TermsiftCli, WrongUsageWritesOnlyTheUsageText) {
  const fixture_file text;
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"2"},
      {"2", "keywords_only"},
      {"2", "keywords_only", text.path, "extra"},
      {"2", "keywords_only", text.path, "extra", "more"},
      {"2", "all", text.path},
      {"2", "Keywords_only", text.path},
      {"2", "keywords-only", text.path},
      {"2", "", text.path},
      {"2", "frequency ", text.path},
      {"2", "reading_order_repeats", text.path},
      {"2", "all", "no-such-file.txt"},
      {"2", "KEYWORDS_ONLY", "-"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(joined(args));
    expect_run(cli::run(kProgram, args), "", fixture::kTermsiftUsage, 1);
  }
}

// Input that cannot be opened or cannot be read at all: the error line naming
// the file argument, then the usage text; nothing on standard output.
TEST(TermsiftCli, InputThatCannotBeOpenedIsAnError) {
  const std::string dir = cli::scratch_dir();
  const std::string missing = dir + "/missing.txt";
  struct test_case {
    std::string name;
    stdin_source in;
  };
  const test_case cases[] = {
      {missing, {}},
      {dir, {}},   // a directory opens but cannot be read
      {"-x", {}},  // names beginning with a hyphen are files
      {"--", {}},
      {"-", stdin_source::none()},          // standard input closed
      {"-", stdin_source::from_file(dir)},  // standard input a directory
  };
  for (const auto& [name, in] : cases) {
    SCOPED_TRACE(name);
    for (const char* style : {"keywords_only", "all_reports"}) {
      SCOPED_TRACE(style);
      expect_run(cli::run(kProgram, {"2", style, name}, in), "", open_error(name), 1);
    }
  }
}

// Input cut off by a read error after some of it was read: the error line
// alone, nothing on standard output.
TEST(TermsiftCli, ReadErrorPartWayIsAnError) {
  for (const char* style : {"keywords_only", "all_reports"}) {
    SCOPED_TRACE(style);
    expect_run(
        cli::run(kProgram, {"2", style, "-"}, stdin_source::read_error_after(fixture::kPageText)),
        "", "error: unable to read file: -\n", 1);
  }
}

// The window size reads like atoi and is valid from 1 up to the number of
// distinct counted words (nine here), not the number of pages (six). Any
// other value gives the warning and windows of 2 pages.
TEST(TermsiftCli, WindowSizeIsTestedAgainstTheDistinctWords) {
  const fixture_file text;
  const std::string two = "12 STOPWORD \n5 beacon lantern \n4 signal \n";
  const std::string all_six = "12 STOPWORD \n5 beacon gallery lantern \n4 fog signal \n";
  struct test_case {
    std::string arg;
    int window_size;
    bool warned;
    std::string counts;  // the frequency report between its title and its empty line
  };
  const test_case cases[] = {
      // One page alone never holds 65 % of STOPWORD (25/40) or lantern (10/17).
      {"1", 1, false, "5 beacon \n4 signal \n"},
      {"2", 2, false, two},
      // Pages 0-2 hold 5/7 of fog.
      {"3pages", 3, false, "12 STOPWORD \n5 beacon lantern \n4 fog signal \n"},
      {"+4", 4, false, all_six},
      {" 5", 5, false, all_six},
      {"\t6", 6, false, all_six},
      // Valid, but wider than the document: no window, no keywords.
      {"7", 7, false, ""},
      {"9", 9, false, ""},
      {"10", 2, true, two},
      {"0", 2, true, two},
      {"-3", 2, true, two},
      {"abc", 2, true, two},
      {"", 2, true, two},
      {"2147483647", 2, true, two},
      // Digits beyond 32 bits saturate rather than wrap: 4294967298 would
      // wrap to 2 and pass without a warning.
      {"4294967298", 2, true, two},
      {"99999999999", 2, true, two},
      {"-99999999999", 2, true, two},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("window size [" + c.arg + "]");
    expect_run(
        cli::run(kProgram, {c.arg, "frequency", text.path}),
        header(text.path, c.window_size) + "#frequency (keyword frequency)\n" + c.counts + "\n",
        c.warned ? kWarning : "", 0);
  }
}

// Every report style on the fixture, worked out by hand (see
// lighthouse_fixture.h).
TEST(TermsiftCli, EveryReportStyle) {
  const fixture_file text;
  const std::pair<std::string, std::string> cases[] = {
      {"keywords_only", fixture::kKeywordsOnly},
      {"frequency", fixture::kFrequency},
      {"reading_order", fixture::kReadingOrder},
      {"reading_order_repeat", fixture::kReadingOrderRepeat},
      {"all_reports", fixture::kFrequency + fixture::kReadingOrder + fixture::kReadingOrderRepeat},
  };
  for (const auto& [style, reports] : cases) {
    SCOPED_TRACE(style);
    expect_run(cli::run(kProgram, {"2", style, text.path}), header(text.path, 2) + reports, "", 0);
  }
}

// Without keywords every report still has its title and its empty lines.
TEST(TermsiftCli, ReportsWithoutKeywords) {
  const std::string dir = cli::scratch_dir();
  const std::string all_reports_empty =
      "#frequency (keyword frequency)\n\n"
      "#reading_order (keywords listed in reading order, with no repeats)\n\n\n"
      "#reading_order_repeat (keywords listed in reading order ~with~ repeats)\n\n\n";
  struct test_case {
    std::string what;
    std::string text;
    std::string window;
    int window_size;
    bool warned;
  };
  const test_case cases[] = {
      // Nothing counted: no window size is valid.
      {"empty", "", "2", 2, true},
      {"nothing countable", "a I 1999 ... -- 3D x86 (7)\f\f", "1", 2, true},
      // Words enough for a window of 7, but only six pages.
      {"window wider than the text", fixture::kPageText, "7", 7, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = cli::write_file(dir, "text.txt", c.text);
    expect_run(cli::run(kProgram, {c.window, "keywords_only", path}),
               header(path, c.window_size) + "#keywords_only\n\n", c.warned ? kWarning : "", 0);
    expect_run(cli::run(kProgram, {c.window, "all_reports", path}),
               header(path, c.window_size) + all_reports_empty, c.warned ? kWarning : "", 0);
  }
}

// "-" reads standard input; the header names it "-". A pipe cannot be
// repositioned, yet the reading-order reports list exactly what the same
// bytes give from a file.
TEST(TermsiftCli, StandardInputFromFilePipeAndNullDevice) {
  const fixture_file text;
  const std::string reports[] = {
      fixture::kKeywordsOnly, fixture::kFrequency, fixture::kReadingOrder,
      fixture::kReadingOrderRepeat,
      fixture::kFrequency + fixture::kReadingOrder + fixture::kReadingOrderRepeat};
  const char* styles[] = {"keywords_only", "frequency", "reading_order", "reading_order_repeat",
                          "all_reports"};
  for (std::size_t i = 0; i < std::size(styles); ++i) {
    SCOPED_TRACE(styles[i]);
    const std::string expected = header("-", 2) + reports[i];
    expect_run(cli::run(kProgram, {"2", styles[i], "-"}, stdin_source::from_file(text.path)),
               expected, "", 0);
    expect_run(cli::run(kProgram, {"2", styles[i], "-"}, stdin_source::pipe(fixture::kPageText)),
               expected, "", 0);
  }
  expect_run(cli::run(kProgram, {"2", "all_reports", "-"}),
             header("-", 2) +
                 "#frequency (keyword frequency)\n\n"
                 "#reading_order (keywords listed in reading order, with no repeats)\n\n\n"
                 "#reading_order_repeat (keywords listed in reading order ~with~ repeats)\n\n\n",
             kWarning, 0);
}

// A named file is read as usual when standard input is closed, though the
// file then takes descriptor 0.
TEST(TermsiftCli, NamedFileWithStandardInputClosed) {
  const fixture_file text;
  expect_run(cli::run(kProgram, {"2", "all_reports", text.path}, stdin_source::none()),
             header(text.path, 2) + fixture::kFrequency + fixture::kReadingOrder +
                 fixture::kReadingOrderRepeat,
             "", 0);
}

// Output that cannot be written is an error, after any warning; the usage
// text alone writes nothing to standard output.
TEST(TermsiftCli, WriteErrorsOnStandardOutput) {
  const fixture_file text;
  const std::string write_error = "error: unable to write output\n";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"2", "keywords_only", text.path}, write_error},
      {{"2", "frequency", text.path}, write_error},
      {{"2", "reading_order", text.path}, write_error},
      {{"2", "all_reports", text.path}, write_error},
      {{"0", "keywords_only", text.path}, kWarning + write_error},
      {{"2", "keywords_only"}, fixture::kTermsiftUsage},
  };
  for (const auto& [args, err] : cases) {
    SCOPED_TRACE(joined(args));
    expect_run(cli::run(kProgram, args, {}, "/dev/full"), "", err, 1);
  }
  expect_run(cli::run(kProgram, {"2", "all_reports", "-"}, stdin_source::pipe(fixture::kPageText),
                      "/dev/full"),
             "", write_error, 1);
}

// The bundled sample through a file, standard input from that file, and a
// pipe: the same reports, and a keyword list in the layout that leafcite
// reads.
TEST(TermsiftCli, BundledSample) {
  const std::string sample = cli::read_file(kSample);
  ASSERT_FALSE(sample.empty()) << kSample;

  const cli::run_result from_file = cli::run(kProgram, {"5", "keywords_only", kSample});
  ASSERT_EQ(from_file.err, "");
  ASSERT_EQ(from_file.status, 0);
  const std::vector<std::string> lines = lines_of(from_file.out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0] + "\n", header(kSample, 5));
  EXPECT_EQ(lines[1], "#keywords_only");
  EXPECT_EQ(lines.back(), "");
  std::set<std::string> keywords;
  for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
    const std::string& word = lines[i];
    EXPECT_TRUE(word == "STOPWORD" ||
                (word.size() >= 2 && std::islower(static_cast<unsigned char>(word.front())) &&
                 std::islower(static_cast<unsigned char>(word.back()))))
        << word;
    EXPECT_TRUE(keywords.insert(word).second) << "listed twice: " << word;
  }
  EXPECT_GE(keywords.size(), 10u) << "a sample whose keywords concentrate";

  const std::string body = from_file.out.substr(lines[0].size() + 1);
  for (const stdin_source& in : {stdin_source::from_file(kSample), stdin_source::pipe(sample)}) {
    expect_run(cli::run(kProgram, {"5", "keywords_only", "-"}, in), header("-", 5) + body, "", 0);
  }

  // The reading-order report without repeats lists every keyword once, and
  // STOPWORD never, since no token of the text is in capitals.
  const cli::run_result all = cli::run(kProgram, {"5", "all_reports", kSample});
  ASSERT_EQ(all.status, 0);
  const std::vector<std::string> all_lines = lines_of(all.out);
  const auto title =
      std::find(all_lines.begin(), all_lines.end(),
                "#reading_order (keywords listed in reading order, with no repeats)");
  ASSERT_NE(title, all_lines.end());
  ASSERT_NE(title + 1, all_lines.end());
  std::set<std::string> in_order;
  std::istringstream words(*(title + 1));
  for (std::string word; words >> word;) {
    EXPECT_TRUE(in_order.insert(word).second) << "listed twice: " << word;
  }
  std::set<std::string> expected = keywords;
  expected.erase("STOPWORD");
  EXPECT_EQ(in_order, expected);

  // Through a pipe all reports come out as from the file, across several
  // blocks of input.
  std::string big = sample + sample + sample + sample + sample + sample;
  const std::string big_path = cli::write_file(cli::scratch_dir(), "big.txt", big);
  const cli::run_result big_file = cli::run(kProgram, {"5", "all_reports", big_path});
  ASSERT_EQ(big_file.status, 0);
  const cli::run_result big_pipe =
      cli::run(kProgram, {"5", "all_reports", "-"}, stdin_source::pipe(big));
  EXPECT_EQ(big_pipe.err, big_file.err);
  EXPECT_EQ(big_pipe.status, 0);
  const std::string big_header = header(big_path, 5);
  ASSERT_EQ(big_file.out.substr(0, big_header.size()), big_header);
  EXPECT_EQ(big_pipe.out, header("-", 5) + big_file.out.substr(big_header.size()));
}

// Standard input can be a file opened at some offset. The counts cover the
// bytes from there on, and so do both reading-order reports: the words
// before the offset ("gamma ") are never counted, so the repeat report does
// not start with them.
TEST(TermsiftCli, StandardInputOpenedPartWayIntoAFile) {
  const std::string path =
      cli::write_file(cli::scratch_dir(), "offset.txt",
                      "gamma alpha\nalpha alpha alpha the gamma gamma gamma the\f");
  const std::string script =
      "(dd bs=6 count=1 status=none >/dev/null; exec \"$0\" 1 all_reports -) < \"$1\"";
  const cli::run_result r = cli::run("/bin/sh", {"-c", script, kProgram, path});
  EXPECT_EQ(r.out,
            "#arguments - input file: - - window size: 1\n"
            "#frequency (keyword frequency)\n"
            "4 alpha \n"
            "3 gamma \n"
            "\n"
            "#reading_order (keywords listed in reading order, with no repeats)\n"
            "alpha gamma\n"
            "\n"
            "#reading_order_repeat (keywords listed in reading order ~with~ repeats)\n"
            "alpha gamma\n"
            "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

}  // namespace
