// Command-line tests of the word-rule options of both programs: --unicode,
// --split-at and termsift's --stop-words. Each runs the built programs and
// compares standard output, standard error and the exit status byte for
// byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lighthouse_fixture.h"
#include "run_program.h"

namespace {

using cli::expect_cases;

const std::string kTermsift = TERMSIFT_BIN;
const std::string kLeafcite = LEAFCITE_BIN;
const std::string kSamples = SAMPLES_DIR;

// Three pages: Greek with capitals, accents and final sigma, then German
// and Latin with ß, a ligature, a typographic apostrophe and an invalid
// byte inside a word.
const std::string kGreekGerman =
    "\xCE\xA4\xCE\xBF \xCF\x80\xCE\xBB\xCE\xBF\xCE\xAF\xCE\xBF \xCE\xBA\xCE\xB1\xCE\xB9 \xCE\xB7 "
    "\xCE\xB8\xCE\xAC\xCE\xBB\xCE\xB1\xCF\x83\xCF\x83\xCE\xB1. \xCE\xA4\xCE\xBF "
    "\xCE\xA0\xCE\x9B\xCE\x9F\xCE\x8A\xCE\x9F \xCE\xBA\xCE\xB1\xCE\xB9 \xCF\x84\xCE\xBF "
    "\xCE\xBB\xCE\xB9\xCE\xBC\xCE\xAC\xCE\xBD\xCE\xB9\xCE\x87 \xCF\x84\xCE\xBF "
    "\xCF\x80\xCE\xBB\xCE\xBF\xCE\xAF\xCE\xBF \xCF\x86\xCE\xB5\xCF\x8D\xCE\xB3\xCE\xB5\xCE\xB9.\n"
    "\f\xCE\x9F \xCF\x86\xCE\xAC\xCF\x81\xCE\xBF\xCF\x82 \xCE\xBA\xCE\xB1\xCE\xB9 \xCF\x84\xCE\xBF "
    "\xCF\x86\xCF\x89\xCF\x82. \xCE\x9F \xCE\xA6\xCE\x86\xCE\xA1\xCE\x9F\xCE\xA3 "
    "\xCE\xBA\xCE\xB1\xCE\xB9 \xCE\xBF \xCF\x86\xCE\xAC\xCF\x81\xCE\xBF\xCF\x82 "
    "\xCF\x84\xCE\xB7\xCF\x82 \xCE\xB1\xCE\xBA\xCF\x84\xCE\xAE\xCF\x82.\n"
    "\fStra\xC3\x9F"
    "e und STRASSE und die \xEF\xAC\x81rma, latex\xE2\x80\x99s und latex's,\n"
    "Strasse nein x\xFFy x\xFFy x\xFFy.\n\f";

// και, το, της, und, die: one word a line, or several.
const std::string kStopList = "# Greek and German\nκαι το\nτης\n\nund die\n";

const std::string kPloio = "\xCF\x80\xCE\xBB\xCE\xBF\xCE\xAF\xCE\xBF";  // πλοίο
const std::string kFaros = "\xCF\x86\xCE\xAC\xCF\x81\xCE\xBF\xCF\x83";  // φάροσ, folded
const std::string kXy = "x\xEF\xBF\xBDy";

struct scratch {
  std::string dir = cli::scratch_dir();
  std::string text = cli::write_file(dir, "greek.txt", kGreekGerman);
  std::string stops = cli::write_file(dir, "stops.txt", kStopList);
};

// Does --unicode find the words of Greek and German text, folded and
// normalised, with the stop words of a file? And do the byte rules, given
// the same file, find none of them?
TEST(UnicodeCli, TermsiftFindsWordsOfEveryScript) {
  const scratch s;
  const std::string header = "#arguments - input file: " + s.text + " - window size: 1\n";
  expect_cases(
      kTermsift,
      {
          {{"--unicode", "--stop-words=" + s.stops, "1", "keywords_only", s.text},
           header + "#keywords_only\nstrasse\n" + kXy + "\n" + kPloio + "\n" + kFaros + "\n\n",
           "",
           0},
          // Only "und" and "die" are stop words, and the invalid byte stays.
          {{"--stop-words=" + s.stops, "1", "keywords_only", s.text},
           header + "#keywords_only\nSTOPWORD\nx\xFFy\n\n",
           "",
           0},
          {{"--unicode", "--stop-words=" + s.stops, "1", "reading_order_repeat", s.text},
           header + "#reading_order_repeat (keywords listed in reading order ~with~ repeats)\n" +
               kPloio + " " + kFaros + " strasse " + kXy + "\n\n",
           "",
           0},
      });
  // From a pipe, all_reports reads its copy of the input by the same rules.
  const cli::run_result piped =
      cli::run(kTermsift, {"--unicode", "--stop-words=" + s.stops, "1", "all_reports", "-"},
               cli::stdin_source::pipe(kGreekGerman));
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, "");
  const std::string line = kPloio + " " + kFaros + " strasse " + kXy + "\n\n";
  EXPECT_EQ(piped.out,
            "#arguments - input file: - - window size: 1\n#frequency (keyword frequency)\n3 "
            "strasse " +
                kXy + " " + kPloio + " " + kFaros +
                " \n\n#reading_order (keywords listed in reading order, with no repeats)\n" + line +
                "#reading_order_repeat (keywords listed in reading order ~with~ repeats)\n" + line);
}

// Does leafcite --unicode find every keyword of termsift --unicode in the
// same text, on the pages where termsift counted it?
TEST(UnicodeCli, TermsiftToLeafciteOnGreekAndGerman) {
  const scratch s;
  const cli::run_result keywords =
      cli::run(kTermsift, {"--unicode", "--stop-words=" + s.stops, "1", "keywords_only", s.text});
  ASSERT_EQ(keywords.status, 0);
  const std::string list = cli::write_file(s.dir, "keywords.txt", keywords.out);
  expect_cases(kLeafcite,
               {
                   {{"--unicode", s.text, list},
                    "strasse, 3\n" + kXy + ", 3\n" + kPloio + ", 1\n" + kFaros + ", 2\n\n",
                    "",
                    0},
                   // Without --unicode only the ASCII spellings are found.
                   {{s.text, list}, "strasse, 3\n\n", "", 0},
               });
  // Keyword lines are normalised as the text is: capitals, a ligature.
  const std::string typed =
      cli::write_file(s.dir, "typed.txt", "STRASSE\n\xEF\xAC\x81rma\n\xC2\xAD\n");
  expect_cases(kLeafcite, {{{"--unicode", s.text, typed}, "firma, 3\nstrasse, 3\n\n", "", 0}});
}

// Does a spacing mark inside a word (a PDF's «si», U+02DB, «e» for «się»)
// leave the word whole: termsift lists it without a blank, and leafcite
// finds it under that keyword and under the word as the text spells it?
TEST(UnicodeCli, SpacingMarkInsideAWord) {
  const std::string dir = cli::scratch_dir();
  const std::string text = cli::write_file(dir, "text.txt",
                                           "Si\xCB\x9B"
                                           "e si\xCB\x9B"
                                           "e, si\xCB\x9B"
                                           "e und die\n\fund die lang\n\fund die\n\f");
  const std::string stops = cli::write_file(dir, "stops.txt", "und die\n");
  const std::string word =
      "s\xC4\xAF"
      "e";  // the normal form: s, i with ogonek, e
  expect_cases(kTermsift, {{{"--unicode", "--stop-words=" + stops, "1", "keywords_only", text},
                            "#arguments - input file: " + text + " - window size: 1\n" +
                                "#keywords_only\n" + word + "\n\n",
                            "",
                            0}});
  const std::string keywords = cli::write_file(dir, "keywords.txt",
                                               word +
                                                   "\nsi\xCB\x9B"
                                                   "e\nSI\xCB\x9B"
                                                   "E\n");
  expect_cases(kLeafcite,
               {{{"--unicode", "--check-keywords", text, keywords}, word + ", 1\n\n", "", 0}});
}

// Does every White_Space character and every --split-at character end one
// raw word, so that leafcite's phrases join across one and stop at two?
TEST(UnicodeCli, LeafcitePhrasesAcrossOneSeparator) {
  const std::string dir = cli::scratch_dir();
  const std::string text = cli::write_file(
      dir, "text.txt",
      "page\xC2\xA0labels\n\fpage\xE3\x80\x80\xE3\x80\x80labels\n\fpage{labels\n\fpage{}labels\n");
  const std::string list = cli::write_file(dir, "list.txt", "page\nlabels\n");
  expect_cases(kLeafcite,
               {
                   {{"--unicode", "--split-at={}", text, list},
                    "labels, 2, 4\npage, 2, 4\npage labels, 1, 3\n\n",
                    "",
                    0},
                   {{"--split-at={}", text, list}, "labels, 4\npage, 4\npage labels, 3\n\n", "", 0},
               });
}

// Does --split-at cut LaTeX commands and program text into their words?
TEST(SplitAtCli, LatexAndProgramText) {
  const std::string dir = cli::scratch_dir();
  std::string page = "\\begin{verse} \\begin{verse} \\begin{verse} lm(y lm(y lm(y\n";
  // Stop words spread evenly, so that STOPWORD is not selected.
  const std::string text = cli::write_file(dir, "latex.txt", "the of " + page + "\fthe of\n");
  const std::string header = "#arguments - input file: " + text + " - window size: 1\n";
  expect_cases(kTermsift, {
                              {{"--split-at=\\{}()[]", "1", "keywords_only", text},
                               header + "#keywords_only\nbegin\nlm\nverse\n\n",
                               "",
                               0},
                              {{"--split-at=", "1", "keywords_only", text},
                               header + "#keywords_only\nbegin{verse\nlm(y\n\n",
                               "",
                               0},
                          });
}

// Are letters refused as split characters, by the rules in force, with the
// message alone?
TEST(SplitAtCli, LettersCannotSplitWords) {
  const std::string dir = cli::scratch_dir();
  const std::string text = cli::write_file(dir, "t.txt", fixture::kPageText);
  const std::string keywords = cli::write_file(dir, "k.txt", fixture::kKeywords);
  expect_cases(kTermsift, {
                              {{"--split-at=(x)", "1", "keywords_only", text},
                               "",
                               "error: letters cannot split words: (x)\n",
                               1},
                              {{"--unicode", "--split-at=-\xC3\xA9", "1", "keywords_only", text},
                               "",
                               "error: letters cannot split words: -\xC3\xA9\n",
                               1},
                              // The letter is found before a later unknown option.
                              {{"--split-at=a", "--bogus", "1", "keywords_only", text},
                               "",
                               "error: letters cannot split words: a\n",
                               1},
                              {{"--split-at", "1", "keywords_only", text},
                               "",
                               "error: invalid option: --split-at\n" + fixture::kTermsiftUsage,
                               1},
                              {{"--unicode=yes", "1", "keywords_only", text},
                               "",
                               "error: invalid option: --unicode=yes\n" + fixture::kTermsiftUsage,
                               1},
                          });
  expect_cases(
      kLeafcite,
      {
          {{"--split-at=Q", text, keywords}, "", "Error: letters cannot split words: Q\n", 1},
          {{"--unicode", "--split-at=\xE4\xB8\xAD", text, keywords},
           "",
           "Error: letters cannot split words: \xE4\xB8\xAD\n",
           1},
          // Under the byte rules é is two bytes that are no letters.
          {{"--split-at=\xC3\xA9", text, keywords}, fixture::kReferences, "", 0},
      });
}

// Is each --split-at checked in its place as the options are read left to
// right, so that the first bad option ends the run, whatever its kind?
// (--unicode decides the letters wherever it stands.)
TEST(SplitAtCli, CheckedInTheOrderOfTheCommandLine) {
  const std::string dir = cli::scratch_dir();
  const std::string text = cli::write_file(dir, "t.txt", fixture::kPageText);
  const std::string keywords = cli::write_file(dir, "k.txt", fixture::kKeywords);
  const std::string letters = "error: letters cannot split words: x\n";
  const std::string capital = "Error: letters cannot split words: x\n";
  expect_cases(kTermsift,
               {
                   {{"--split-at=x", "--top=0", "1", "keywords_only", text}, "", letters, 1},
                   {{"--top=0", "--split-at=x", "1", "keywords_only", text},
                    "",
                    "error: invalid option: --top=0\n" + fixture::kTermsiftUsage,
                    1},
                   {{"--split-at=x", "--version"}, "", letters, 1},
                   {{"--version", "--split-at=x"}, "termsift 1.0\n", "", 0},
                   {{"--split-at=x", "--split-at=-", "1", "keywords_only", text}, "", letters, 1},
                   {{"--split-at=\xC3\xA9", "--unicode", "1", "keywords_only", text},
                    "",
                    "error: letters cannot split words: \xC3\xA9\n",
                    1},
               });
  expect_cases(kLeafcite, {
                              {{"--split-at=x", "--ranges=1", text, keywords}, "", capital, 1},
                              {{"--ranges=1", "--split-at=x", text, keywords},
                               "",
                               "Error: invalid range length: 1\n" + fixture::kLeafciteUsage,
                               1},
                              {{"--split-at=x", "--version"}, "", capital, 1},
                              {{"--split-at=x", "--help"}, "", capital, 1},
                              {{"--split-at=x", "--jobs=0", text, keywords}, "", capital, 1},
                          });
}

// Does --stop-words read a file, a list built in, or fail as documented?
TEST(StopWordsCli, FilesListsAndFaults) {
  const std::string dir = cli::scratch_dir();
  const std::string text = cli::write_file(dir, "t.txt", fixture::kPageText);
  const std::string comments = cli::write_file(dir, "comments.txt", "# nothing\n#else\n");
  const std::string short_words = cli::write_file(dir, "short.txt", "a I 42 -\n");
  cli::write_file(dir, "german", "# the stop words of the lighthouse text\nthe of and\n");
  const std::string header = "#arguments - input file: " + text + " - window size: 2\n";
  const cli::run_result plain = cli::run(kTermsift, {"2", "keywords_only", text});
  const cli::run_result own =
      cli::run(kTermsift, {"--stop-words=" + dir + "/./german", "2", "keywords_only", text});
  EXPECT_EQ(own.status, 0);
  EXPECT_EQ(own.err, "");
  EXPECT_NE(own.out, plain.out);
  // The built-in ten give the output without the option.
  const std::string ten = cli::write_file(dir, "ten.txt", "the of and to in that is was for with");
  expect_cases(kTermsift,
               {
                   {{"--stop-words=" + ten, "2", "keywords_only", text}, plain.out, "", 0},
                   {{"--stop-words=" + dir + "/missing", "2", "keywords_only", text},
                    "",
                    "error: unable to open file: " + dir + "/missing\n" + fixture::kTermsiftUsage,
                    1},
                   {{"--stop-words=" + dir, "2", "keywords_only", text},
                    "",
                    "error: unable to open file: " + dir + "\n" + fixture::kTermsiftUsage,
                    1},
                   {{"--stop-words=" + comments, "2", "keywords_only", text},
                    "",
                    "error: no stop words in: " + comments + "\n",
                    1},
                   {{"--stop-words=" + short_words, "2", "keywords_only", text},
                    "",
                    "error: no stop words in: " + short_words + "\n",
                    1},
               });
  // The lists built in need no file.
  for (const char* list : {"english", "german", "french", "spanish"}) {
    const cli::run_result r =
        cli::run(kTermsift, {std::string("--stop-words=") + list, "2", "keywords_only", text});
    EXPECT_EQ(r.status, 0) << list;
    EXPECT_EQ(r.err, "") << list;
    EXPECT_TRUE(r.out.starts_with(header + "#keywords_only\n")) << list;
  }
}

// The bundled German sample: the Unicode rules with the German list find
// the words with umlauts that the byte rules split or miss.
TEST(UnicodeCli, GermanSample) {
  const std::string sample = kSamples + "/sternwarte.txt";
  const cli::run_result bytes =
      cli::run(kTermsift, {"--stop-words=german", "1", "keywords_only", sample});
  const cli::run_result unicode =
      cli::run(kTermsift, {"--unicode", "--stop-words=german", "1", "keywords_only", sample});
  ASSERT_EQ(bytes.status, 0);
  ASSERT_EQ(unicode.status, 0);
  EXPECT_EQ(bytes.out.find("\ns\xC3\xA4ule\n"), std::string::npos) << bytes.out;
  EXPECT_NE(unicode.out.find("\ns\xC3\xA4ule\n"), std::string::npos) << unicode.out;
  EXPECT_NE(unicode.out.find("\nbeobachtungsbuch\n"), std::string::npos) << unicode.out;
}

// Does --help name the new options?
TEST(UnicodeCli, HelpNamesTheOptions) {
  const cli::run_result t = cli::run(kTermsift, {"--help"});
  const cli::run_result l = cli::run(kLeafcite, {"--help"});
  for (const char* option : {"--unicode", "--split-at=CHARS", "--stop-words=FILE"}) {
    EXPECT_NE(t.out.find(option), std::string::npos) << option;
  }
  EXPECT_NE(l.out.find("--unicode"), std::string::npos);
  EXPECT_NE(l.out.find("--split-at=CHARS"), std::string::npos);
  EXPECT_EQ(l.out.find("--stop-words"), std::string::npos);
}

}  // namespace
