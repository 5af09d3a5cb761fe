// Hostile input for both programs: huge words, text without words, NUL and
// high bytes, a huge keyword list, document data of random bytes, closed
// standard input, full output, directories in place of files. Each run must
// end with the expected bytes or a clear message and exit status, never with
// a crash or a hang.
//
// termsift's closed standard input, full output and directory cases are
// among its command-line tests (termsift_cli_test.cc).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lighthouse_fixture.h"
#include "run_program.h"

namespace {

using cli::stdin_source;
using fixture::header;

const std::string kTermsift = TERMSIFT_BIN;
const std::string kLeafcite = LEAFCITE_BIN;

const std::string kWarning = "warning: invalid window size; defaulting to 2\n";
const std::string kAllReports =
    fixture::kFrequency + fixture::kReadingOrder + fixture::kReadingOrderRepeat;
const std::string kAllReportsEmpty =
    "#frequency (keyword frequency)\n\n"
    "#reading_order (keywords listed in reading order, with no repeats)\n\n\n"
    "#reading_order_repeat (keywords listed in reading order ~with~ repeats)\n\n\n";

using cli::expect_run;

// A string literal that may hold NUL bytes, all of it but the final NUL.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

std::string leafcite_open_error(const std::string& name) {
  return "Error: unable to open file: " + name + "\n" + fixture::kLeafciteUsage;
}

// Bytes from a fixed seed, the same on every platform: mt19937's sequence is
// fixed by the standard, unlike the distributions'.
std::string random_bytes(std::uint32_t seed, std::size_t size) {
  std::mt19937 generator(seed);
  std::string data(size, '\0');
  for (char& c : data) c = static_cast<char>(generator() >> 24);
  return data;
}

struct fixture_files {
  std::string dir = cli::scratch_dir();
  std::string text = cli::write_file(dir, "lighthouse.txt", fixture::kPageText);
  std::string keywords = cli::write_file(dir, "keywords.txt", fixture::kKeywords);
};

// A raw word of 100 MB, without any white space, as a last page of its own:
// it weighs nothing (no stop words on its page) and occurs once, so the
// reports and references are those of the fixture alone.
TEST(HostileInput, WordOf100Megabytes) {
  const fixture_files files;
  const std::string path = files.dir + "/huge-word.txt";
  {
    std::ofstream out(path, std::ios::binary);
    out << fixture::kPageText << '(';
    const std::string chunk(std::size_t{1} << 20, 'Q');
    for (int i = 0; i < 100; ++i) out << chunk;
    out << ')';
    ASSERT_TRUE(out.good());
  }
  // reading_order_repeat reads the text twice: counting, then the report.
  expect_run(cli::run(kTermsift, {"2", "reading_order_repeat", path}),
             header(path, 2) + fixture::kReadingOrderRepeat, "", 0);
  expect_run(cli::run(kLeafcite, {path, files.keywords}), fixture::kReferences, "", 0);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderSanitizers = true;
#elif defined(__has_feature)
constexpr bool kUnderSanitizers = __has_feature(address_sanitizer);
#else
constexpr bool kUnderSanitizers = false;
#endif

// Running out of memory ends the run with one message line and exit status
// 1, not with an abort: a word of 64 MB does not fit in an address space of
// 48 MB, whether it is a word of the page text or a line of the keyword
// source. (AddressSanitizer reserves far more address space than that.)
TEST(HostileInput, OutOfMemoryIsAnError) {
  if (kUnderSanitizers) GTEST_SKIP() << "the sanitizers need more address space";
  const fixture_files files;
  const std::string path = files.dir + "/huge-word.txt";
  {
    std::ofstream out(path, std::ios::binary);
    const std::string chunk(std::size_t{1} << 20, 'q');
    for (int i = 0; i < 64; ++i) out << chunk;
    ASSERT_TRUE(out.good());
  }
  const auto limited = [](const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), {"-c", "ulimit -v 49152 && exec \"$0\" \"$@\"", program});
    return cli::run("/bin/sh", args);
  };
  expect_run(limited(kTermsift, {"2", "keywords_only", path}), "", "error: out of memory\n", 1);
  expect_run(limited(kLeafcite, {path, files.keywords}), "", "Error: out of memory\n", 1);
  expect_run(limited(kLeafcite, {files.text, path}), "", "Error: out of memory\n", 1);
  // The same runs within the limit go through.
  expect_run(limited(kTermsift, {"2", "keywords_only", files.text}),
             header(files.text, 2) + fixture::kKeywordsOnly, "", 0);
  expect_run(limited(kLeafcite, {files.text, files.keywords}), fixture::kReferences, "", 0);
}

// Text in which nothing is countable: no window size is valid, and no report
// or reference line has a keyword.
TEST(HostileInput, TextWithoutWords) {
  const fixture_files files;
  std::string high;
  for (int c = 0x80; c <= 0xFF; ++c) high += static_cast<char>(c);
  std::string mixed;
  for (int i = 0; i < 4096; ++i) mixed += bytes("\0\f 7\x80\t\xff-\r\n.\x0b");
  const std::pair<std::string, std::string> cases[] = {
      {"formfeeds", std::string(100000, '\f')},
      {"NUL bytes", std::string(100000, '\0')},
      {"bytes 0x80-0xFF",
       [&] {
         std::string s;
         for (int i = 0; i < 800; ++i) s += high;
         return s;
       }()},
      {"NUL, high bytes, digits and white space", mixed},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    const std::string path = cli::write_file(files.dir, "nothing.txt", text);
    expect_run(cli::run(kTermsift, {"2", "all_reports", path}), header(path, 2) + kAllReportsEmpty,
               kWarning, 0);
    expect_run(cli::run(kTermsift, {"2", "all_reports", "-"}, stdin_source::pipe(text)),
               header("-", 2) + kAllReportsEmpty, kWarning, 0);
    expect_run(cli::run(kLeafcite, {path, files.keywords}), "\n", "", 0);
  }
}

// NUL and high bytes stuck to both ends of every word are cut off with the
// other non-letters: the same reports and references as the clean text.
TEST(HostileInput, NulAndHighBytesAroundEveryWord) {
  const fixture_files files;
  std::string text;
  bool in_word = false;
  for (char c : fixture::kPageText) {
    const bool white = c == ' ' || c == '\f';
    if (!white && !in_word) text += bytes("\0\x80\xfe");
    if (white && in_word) text += bytes("\xff\0");
    text += c;
    in_word = !white;
  }
  const std::string path = cli::write_file(files.dir, "noisy.txt", text);
  expect_run(cli::run(kTermsift, {"2", "all_reports", path}), header(path, 2) + kAllReports, "", 0);
  expect_run(cli::run(kTermsift, {"2", "all_reports", "-"}, stdin_source::pipe(text)),
             header("-", 2) + kAllReports, "", 0);
  expect_run(cli::run(kLeafcite, {path, files.keywords}), fixture::kReferences, "", 0);
}

// NUL and high bytes between letters stay in the word, and pass unchanged
// from termsift's keyword list through leafcite into its references.
//
// Page 0 has four stop words and the words na\xefve (3), nu\0ll (3) and caf
// (2, its trailing 0xE9 cut off); page 1 has one stop word and beacon (3).
// With windows of one page, STOPWORD (16 of 17), na\xefve, nu\0ll and
// beacon are selected.
TEST(HostileInput, NulAndHighBytesInsideWords) {
  const std::string dir = cli::scratch_dir();
  const std::string text = bytes(
      "The na\xEFve of the NU\0LL and na\xEFve; caf\xE9 NA\xEFVE nu\0ll Nu\0ll, caf\xE9.\f"
      "Beacon beacon beacon is here.\f");
  const std::string path = cli::write_file(dir, "bytes.txt", text);

  const std::string keywords_only = bytes("#keywords_only\nSTOPWORD\nbeacon\nna\xefve\nnu\0ll\n\n");
  const cli::run_result list = cli::run(kTermsift, {"1", "keywords_only", path});
  expect_run(list, header(path, 1) + keywords_only, "", 0);
  expect_run(cli::run(kTermsift, {"1", "all_reports", path}),
             header(path, 1) +
                 bytes("#frequency (keyword frequency)\n"
                       "5 STOPWORD \n"
                       "3 beacon na\xefve nu\0ll \n"
                       "\n"
                       "#reading_order (keywords listed in reading order, with no repeats)\n"
                       "na\xefve nu\0ll beacon\n"
                       "\n"
                       "#reading_order_repeat (keywords listed in reading order ~with~ repeats)\n"
                       "na\xefve nu\0ll na\xefve nu\0ll beacon\n"
                       "\n"),
             "", 0);

  // The keyword list as leafcite's keyword file: STOPWORD becomes the
  // keyword "stopword", which never occurs. The run "NA\xEFVE nu\0ll
  // Nu\0ll" is one phrase, its repeated last word folded.
  const std::string list_path = cli::write_file(dir, "keywords.txt", list.out);
  const std::string references = bytes(
      "beacon, 2\n"
      "na\xefve, 1\n"
      "na\xefve nu\0ll, 1\n"
      "nu\0ll, 1\n"
      "\n");
  expect_run(cli::run(kLeafcite, {path, list_path}), references, "", 0);
  expect_run(cli::run(kLeafcite, {path, "-"}, stdin_source::pipe(list.out)), references, "", 0);
}

// A keyword list of a million lines: distinct lines through a pipe, of
// which two occur in the text ("Lantern" lowered to lantern, and a last line
// without a line end), and one CR LF line repeated, from a file.
TEST(HostileInput, KeywordFileOfAMillionLines) {
  const fixture_files files;
  std::string distinct;
  for (std::uint32_t i = 0; i < 1000000; ++i) {
    if (i == 500000) {
      distinct += "Lantern\n";
    } else if (i % 100000 == 1) {
      distinct += "#a comment line\n";
    } else if (i % 100000 == 2) {
      distinct += "\n";
    } else {
      std::string word = "zz";
      for (std::uint32_t n = i, k = 0; k < 5; ++k, n /= 26) word += static_cast<char>('a' + n % 26);
      distinct += word + "\n";
    }
  }
  distinct += "signal";
  std::string same;
  for (int i = 0; i < 1000000; ++i) same += "SIGNAL\r\n";

  // One run each keeps the test short under the sanitizers.
  const std::string same_path = cli::write_file(files.dir, "million.txt", same);
  expect_run(cli::run(kLeafcite, {files.text, same_path}), "signal, 2, 4\n\n", "", 0);
  expect_run(cli::run(kLeafcite, {files.text, "-"}, stdin_source::pipe(distinct)),
             fixture::kReferences, "", 0);
}

// A document data file of random bytes holds no key, so no labels: the
// warning, and page numbers. Keys after the junk are still read, and numbers
// far beyond the size of the document cost neither time nor memory.
TEST(HostileInput, DocumentDataOfRandomBytes) {
  const fixture_files files;
  const std::string junk = random_bytes(20240611, std::size_t{1} << 20);
  // The test depends on the junk holding no key.
  ASSERT_EQ(junk.find("NumberOfPages"), std::string::npos);
  ASSERT_EQ(junk.find("PageLabel"), std::string::npos);

  const std::string not_parsed = "Warning: page labels not parsed from data file.\n";
  const struct {
    const char* what;
    std::string data;
    std::string out;
    std::string err;
  } cases[] = {
      {"random bytes", junk, fixture::kReferences, not_parsed + "Num Pages: 0, Num Labels: 0\n"},
      {"random bytes, then labels",
       junk + "\nNumberOfPages: 6\nPageLabelNewIndex: 1\nPageLabelStart: 1\n"
              "PageLabelNumStyle: UppercaseRomanNumerals\n",
       "lantern, I, II, V\nsignal, II, IV\nsignal lantern, II\n\n", ""},
      {"random bytes, then two thousand million pages", junk + "\nNumberOfPages: 2000000000\n",
       fixture::kReferences,
       "Warning: the page text has 6 pages, the page labels are for 2000000000 pages\n"},
      {"a range that begins two thousand million pages on",
       junk + "\nNumberOfPages: 6\nPageLabelNewIndex: 2000000000\n", fixture::kReferences,
       not_parsed + "Num Pages: 6, Num Labels: 1999999999\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = cli::write_file(files.dir, "document.data", c.data);
    expect_run(cli::run(kLeafcite, {files.text, files.keywords, path}), c.out, c.err, 0);
  }
}

// Page text of real words in random noise (NUL, high bytes, control bytes,
// punctuation, formfeeds) over several input blocks: termsift gives the same
// reports from a pipe as from the file, and every reference line of leafcite
// is a run of its keywords.
TEST(HostileInput, WordsInRandomNoise) {
  const std::string dir = cli::scratch_dir();
  const char* vocabulary[] = {"the",   "of",  "and",    "is",    "lens",  "lamp",   "wick",
                              "brass", "fog", "signal", "glass", "tower", "keeper", "log"};
  std::mt19937 generator(7);
  std::string text;
  while (text.size() < (std::size_t{3} << 19)) {
    const auto r = static_cast<std::uint32_t>(generator());
    text += vocabulary[(r >> 8) % std::size(vocabulary)];
    // Separators: mostly blanks, sometimes a formfeed or raw noise, which
    // may glue two words into one.
    const std::uint32_t kind = r % 64;
    if (kind == 0) {
      text += '\f';
    } else if (kind < 8) {
      text += static_cast<char>(generator() >> 24);
    } else {
      text += ' ';
    }
  }
  const std::string path = cli::write_file(dir, "noise.txt", text);

  const cli::run_result from_file = cli::run(kTermsift, {"3", "all_reports", path});
  ASSERT_EQ(from_file.status, 0);
  EXPECT_EQ(from_file.err, "");
  const std::string file_header = header(path, 3);
  ASSERT_EQ(from_file.out.substr(0, file_header.size()), file_header);
  expect_run(cli::run(kTermsift, {"3", "all_reports", "-"}, stdin_source::pipe(text)),
             header("-", 3) + from_file.out.substr(file_header.size()), "", 0);

  const cli::run_result list = cli::run(kTermsift, {"3", "keywords_only", path});
  ASSERT_EQ(list.status, 0);
  std::set<std::string> keywords;
  std::istringstream list_lines(list.out);
  for (std::string line; std::getline(list_lines, line);) {
    if (!line.empty() && line[0] != '#') keywords.insert(line);
  }
  ASSERT_FALSE(keywords.empty());

  const std::string list_path = cli::write_file(dir, "keywords.txt", list.out);
  const cli::run_result references = cli::run(kLeafcite, {path, list_path});
  ASSERT_EQ(references.status, 0);
  EXPECT_EQ(references.err, "");
  ASSERT_GE(references.out.size(), 2u);
  EXPECT_EQ(references.out.substr(references.out.size() - 2), "\n\n");
  std::istringstream reference_lines(references.out);
  for (std::string line; std::getline(reference_lines, line) && !line.empty();) {
    const std::string phrase = line.substr(0, line.find(", "));
    std::istringstream words(phrase);
    std::string previous;
    for (std::string word; std::getline(words, word, ' ');) {
      EXPECT_TRUE(keywords.count(word)) << line;
      EXPECT_NE(word, previous) << line;
      previous = word;
    }
  }
}

// leafcite with standard input closed: "-" cannot be read, and named files
// are read as usual though the first of them takes descriptor 0.
TEST(HostileInput, LeafciteWithStandardInputClosed) {
  const fixture_files files;
  const std::string data = cli::write_file(files.dir, "document.data", "NumberOfPages: 6\n");
  expect_run(cli::run(kLeafcite, {files.text, "-"}, stdin_source::none()), "",
             leafcite_open_error("-"), 1);
  expect_run(cli::run(kLeafcite, {files.text, files.keywords}, stdin_source::none()),
             fixture::kReferences, "", 0);
  expect_run(cli::run(kLeafcite, {files.text, files.keywords, data}, stdin_source::none()),
             fixture::kReferences, "", 0);
}

// leafcite writing to a full device: the write error, status 1; the usage
// text and the open error write nothing to standard output.
TEST(HostileInput, LeafciteOutputToAFullDevice) {
  const fixture_files files;
  const std::string empty = cli::write_file(files.dir, "empty.txt", "");
  const std::string write_error = "Error: unable to write output\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{files.text, files.keywords}, write_error},
      {{files.text, empty}, write_error},  // only the final empty line to write
      {{files.text}, fixture::kLeafciteUsage},
      {{files.dir + "/missing.txt", files.keywords},
       leafcite_open_error(files.dir + "/missing.txt")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    expect_run(cli::run(kLeafcite, c.args, {}, "/dev/full"), "", c.err, 1);
  }
}

// A directory in place of each of leafcite's files: the page text and the
// keyword file cannot be done without, the document data can.
TEST(HostileInput, LeafciteDirectoriesInPlaceOfFiles) {
  const fixture_files files;
  const std::string dir = files.dir;
  expect_run(cli::run(kLeafcite, {dir, files.keywords}), "", leafcite_open_error(dir), 1);
  expect_run(cli::run(kLeafcite, {files.text, dir}), "", leafcite_open_error(dir), 1);
  expect_run(cli::run(kLeafcite, {files.text, "-"}, stdin_source::from_file(dir)), "",
             leafcite_open_error("-"), 1);
  expect_run(cli::run(kLeafcite, {files.text, files.keywords, dir}), fixture::kReferences,
             "Warning: unable to open file: " + dir + "\n", 0);
  // The keyword file is opened first, before the data file and the text.
  expect_run(cli::run(kLeafcite, {dir + "/missing.txt", dir, dir}), "", leafcite_open_error(dir),
             1);
}

// A document whose page counts outgrow what termsift keeps in memory: 25,000
// pages of the same 200 words, which never concentrate, and on every
// hundredth page a word of its own, three times. With windows of one page
// the pages are weighed as they are counted and let go as they leave the
// window; a window size that the document turns out to have too few
// distinct words for keeps every page until the end, most of them in the
// temporary file, and they are read back twice at once for windows of two.
TEST(HostileInput, PagesBeyondMemoryAreReadBackWhole) {
  const fixture_files files;
  // Words are made of letters only: digits would cut them.
  auto word_of = [](char first, int n) {
    std::string word(1, first);
    do {
      word += static_cast<char>('a' + n % 26);
      n /= 26;
    } while (n > 0);
    return word;
  };
  std::string common = "the";
  for (int k = 0; k < 200; ++k) {
    common += ' ';
    common += word_of('q', k);
  }
  std::string text;
  std::set<std::string> keywords;
  std::string in_reading_order;
  for (int p = 0; p < 25000; ++p) {
    text += common;
    if (p % 100 == 0) {
      const std::string word = word_of('z', p);
      text += " " + word + " " + word + " " + word;
      keywords.insert(word);
      in_reading_order += (in_reading_order.empty() ? "" : " ") + word;
    }
    text += "\n\f";
  }
  std::string frequency = "#frequency (keyword frequency)\n3 ";
  for (const std::string& word : keywords) frequency += word + " ";
  frequency += "\n\n";
  const std::string repeat_report =
      "#reading_order_repeat (keywords listed in reading order ~with~ repeats)\n" +
      in_reading_order + "\n\n";
  const std::string reports =
      frequency + "#reading_order (keywords listed in reading order, with no repeats)\n" +
      in_reading_order + "\n\n" + repeat_report;
  const std::string path = cli::write_file(files.dir, "long.txt", text);
  const std::string no_dir = "TMPDIR=" + files.dir + "/missing";
  for (const int window : {1, 1000}) {
    SCOPED_TRACE(window);
    const std::string size = std::to_string(window);
    const int used = window == 1 ? 1 : 2;
    const std::string warning = window == 1 ? "" : kWarning;
    expect_run(cli::run(kTermsift, {size, "all_reports", path}), header(path, used) + reports,
               warning, 0);
    expect_run(cli::run(kTermsift, {size, "all_reports", "-"}, stdin_source::pipe(text)),
               header("-", used) + reports, warning, 0);
    // A temporary directory that does not exist: the files go to /tmp.
    expect_run(cli::run("/usr/bin/env", {no_dir, kTermsift, size, "all_reports", path}),
               header(path, used) + reports, warning, 0);
    expect_run(cli::run("/usr/bin/env", {no_dir, kTermsift, size, "frequency", "-"},
                        stdin_source::pipe(text)),
               header("-", used) + frequency, warning, 0);
    expect_run(cli::run("/usr/bin/env", {no_dir, kTermsift, size, "reading_order_repeat", "-"},
                        stdin_source::pipe(text)),
               header("-", used) + repeat_report, warning, 0);
  }
}

}  // namespace
