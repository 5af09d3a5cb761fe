// Command-line tests of the options that both programs read before their
// positional arguments: --help, --version, and how other arguments that
// begin with "--" are told from file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lighthouse_fixture.h"
#include "run_program.h"

namespace {

using cli::expect_cases;

const std::string kTermsift = TERMSIFT_BIN;
const std::string kLeafcite = LEAFCITE_BIN;

// Does every option and every fault of termsift's options layer answer as
// documented, and never touch the positional arguments?
TEST(TermsiftOptions, HelpVersionAndFaults) {
  const std::string dir = cli::scratch_dir();
  const std::string text = cli::write_file(dir, "lighthouse.txt", fixture::kPageText);
  const std::string& usage = fixture::kTermsiftUsage;
  const cli::run_result h = cli::run(kTermsift, {"--help"});
  ASSERT_EQ(h.status, 0);
  EXPECT_EQ(h.err, "");
  ASSERT_TRUE(h.out.starts_with(usage + "\n   Options")) << h.out;
  EXPECT_NE(h.out.find("--version"), std::string::npos);
  expect_cases(
      kTermsift,
      {
          {{"--help", "5", "frequency", "missing.txt"}, h.out, "", 0},
          {{"--help", "--bogus"}, h.out, "", 0},
          {{"--version"}, "termsift 1.0\n", "", 0},
          {{"--version", "--help"}, "termsift 1.0\n", "", 0},
          {{"--bogus", "--help"}, "", "error: unknown option: --bogus\n" + usage, 1},
          {{"--bogus=3", "5", "frequency", text},
           "",
           "error: unknown option: --bogus\n" + usage,
           1},
          {{"--help=x"}, "", "error: invalid option: --help=x\n" + usage, 1},
          {{"--version="}, "", "error: invalid option: --version=\n" + usage, 1},
          {{"---"}, "", "error: unknown option: ---\n" + usage, 1},
          // Values are checked in the order of the command line.
          {{"--top=0", "--jobs=0"}, "", "error: invalid option: --top=0\n" + usage, 1},
          {{"--jobs=x", "--top=0"}, "", "error: invalid option: --jobs=x\n" + usage, 1},
          {{"--top=0", "--help"}, "", "error: invalid option: --top=0\n" + usage, 1},
          // "--" ends the options; the arguments after it are positional.
          {{"--", "2", "frequency", text}, fixture::header(text, 2) + fixture::kFrequency, "", 0},
          {{"--", "--help"}, "", usage, 1},
      });
}

// Without options the programs read every argument as before: negative
// window sizes and "-" are positional, and a file named "--x" is read as
// "./--x".
TEST(TermsiftOptions, PositionalArgumentsAsBefore) {
  const std::string dir = cli::scratch_dir();
  cli::write_file(dir, "--x", fixture::kPageText);
  const std::string text = dir + "/./--x";
  const std::string warning = "warning: invalid window size; defaulting to 2\n";
  const cli::run_result from_stdin = cli::run(kTermsift, {"-3", "keywords_only", "-"},
                                              cli::stdin_source::pipe(fixture::kPageText));
  EXPECT_EQ(from_stdin.out, fixture::header("-", 2) + fixture::kKeywordsOnly);
  EXPECT_EQ(from_stdin.err, warning);
  EXPECT_EQ(from_stdin.status, 0);
  expect_cases(
      kTermsift,
      {
          {{"2", "keywords_only", text}, fixture::header(text, 2) + fixture::kKeywordsOnly, "", 0},
          {{"-3", "keywords_only", text},
           fixture::header(text, 2) + fixture::kKeywordsOnly,
           warning,
           0},
          {{"5", "--help", text}, "", fixture::kTermsiftUsage, 1},
          {{"5", "keywords_only", "--x"},
           "",
           "error: unable to open file: --x\n" + fixture::kTermsiftUsage,
           1},
      });
}

TEST(LeafciteOptions, HelpVersionAndFaults) {
  const std::string& usage = fixture::kLeafciteUsage;
  const cli::run_result h = cli::run(kLeafcite, {"--help"});
  ASSERT_EQ(h.status, 0);
  EXPECT_EQ(h.err, "");
  ASSERT_TRUE(h.out.starts_with(usage + "\n   Options")) << h.out;
  expect_cases(kLeafcite,
               {
                   {{"--help", "a", "b", "c", "d"}, h.out, "", 0},
                   {{"--version"}, "leafcite 1.0\n", "", 0},
                   {{"--bogus"}, "", "Error: unknown option: --bogus\n" + usage, 1},
                   {{"--bogus=1=2", "a", "b"}, "", "Error: unknown option: --bogus\n" + usage, 1},
                   {{"--version=1"}, "", "Error: invalid option: --version=1\n" + usage, 1},
                   {{"--", "--help"}, "", usage, 1},
               });
}

// Is a --jobs value that is not a whole number of at least 1 refused with
// the usage text by both programs, before anything is read, and a good one
// taken where the input is page text?
TEST(JobsOption, BadValuesAreRefused) {
  const std::string dir = cli::scratch_dir();
  const std::string text = cli::write_file(dir, "lighthouse.txt", fixture::kPageText);
  const std::string keywords = cli::write_file(dir, "keywords.txt", fixture::kKeywords);
  for (const std::string bad : {"--jobs=0", "--jobs=-1", "--jobs=+2", "--jobs=x", "--jobs=",
                                "--jobs=2x", "--jobs= 2", "--jobs=99999999999", "--jobs"}) {
    SCOPED_TRACE(bad);
    expect_cases(kTermsift, {{{bad, "5", "frequency", text},
                              "",
                              "error: invalid option: " + bad + "\n" + fixture::kTermsiftUsage,
                              1}});
    expect_cases(kLeafcite, {{{bad, text, keywords},
                              "",
                              "Error: invalid option: " + bad + "\n" + fixture::kLeafciteUsage,
                              1}});
  }
  // The first bad option is the one reported.
  expect_cases(kTermsift, {{{"--jobs=0", "--bogus", "5", "frequency", text},
                            "",
                            "error: invalid option: --jobs=0\n" + fixture::kTermsiftUsage,
                            1}});
  // Page text ignores the number of jobs.
  const cli::run_result plain = cli::run(kTermsift, {"2", "all_reports", text});
  for (const std::string jobs : {"--jobs=1", "--jobs=7", "--jobs=4294967295"}) {
    expect_cases(kTermsift, {{{jobs, "2", "all_reports", text}, plain.out, plain.err, 0}});
    expect_cases(kLeafcite, {{{jobs, text, keywords}, fixture::kReferences, "", 0}});
  }
}

TEST(LeafciteOptions, PositionalArgumentsAsBefore) {
  const std::string dir = cli::scratch_dir();
  cli::write_file(dir, "--x", fixture::kPageText);
  const std::string keywords = cli::write_file(dir, "keywords", fixture::kKeywords);
  const std::string text = dir + "/./--x";
  expect_cases(kLeafcite, {
                              {{text, keywords}, fixture::kReferences, "", 0},
                              {{"--", text, keywords}, fixture::kReferences, "", 0},
                              // Only the arguments before the first positional one can be options.
                              {{text, "--", keywords},
                               "",
                               "Error: unable to open file: --\n" + fixture::kLeafciteUsage,
                               1},
                          });
}

}  // namespace
