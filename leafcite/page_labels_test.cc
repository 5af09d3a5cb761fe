#include "page_labels.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "test_input.h"

namespace {

using page_text::testing::test_input;
using strings = std::vector<std::string>;

struct read_result {
  strings labels;
  bool valid = false;
  leafcite::page_label_report report;
};

read_result read_labels(std::string_view text) {
  test_input input(text);
  leafcite::page_labels labels;
  read_result r;
  r.report = leafcite::read_page_labels(input.fd(), labels, r.valid);
  for (std::uint64_t i = 0; i < leafcite::label_count(labels); ++i) {
    r.labels.push_back(leafcite::page_label(labels, i));
  }
  return r;
}

strings decimal_labels(int first, int last, const std::string& prefix = "") {
  strings labels;
  for (int n = first; n <= last; ++n) labels.push_back(prefix + std::to_string(n));
  return labels;
}

strings operator+(strings a, const strings& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  std::string text;
  strings labels;
  bool valid;
  std::uint64_t defaulted = 0;
};

void check(const Case& c) {
  const read_result r = read_labels(c.text);
  EXPECT_EQ(r.report.status, page_text::read_status::ok);
  EXPECT_EQ(r.labels, c.labels) << c.text;
  EXPECT_EQ(r.valid, c.valid) << c.text;
  EXPECT_EQ(r.report.defaulted_labels, c.defaulted) << c.text;
}

// The layout in which the producer writes the file: info blocks, ids, the
// page count, bookmarks (whose titles may hold anything, key names too), one
// media block per page and one block per label range. An empty prefix is
// written as the key and one blank.
constexpr std::string_view kProducerLayout =
    "InfoBegin\n"
    "InfoKey: Producer\n"
    "InfoValue: Typesetter 4.0\n"
    "InfoBegin\n"
    "InfoKey: Title\n"
    "InfoValue: Notes on Numbering\n"
    "PdfID0: 0a1b2c3d4e5f60718293a4b5c6d7e8f9\n"
    "PdfID1: 0a1b2c3d4e5f60718293a4b5c6d7e8f9\n"
    "NumberOfPages: 12\n"
    "BookmarkBegin\n"
    "BookmarkTitle: Preface\n"
    "BookmarkLevel: 1\n"
    "BookmarkPageNumber: 2\n"
    "BookmarkBegin\n"
    "BookmarkTitle: Setting PageLabelNewIndex: 3 by hand\n"
    "BookmarkLevel: 2\n"
    "BookmarkPageNumber: 7\n"
    "PageMediaBegin\n"
    "PageMediaNumber: 1\n"
    "PageMediaRotation: 0\n"
    "PageMediaRect: 0 0 595 842\n"
    "PageMediaDimensions: 595 842\n"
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
    "PageLabelNewIndex: 5\n"
    "PageLabelStart: 1\n"
    "PageLabelNumStyle: DecimalArabicNumerals\n"
    "PageLabelBegin\n"
    "PageLabelNewIndex: 10\n"
    "PageLabelStart: 1\n"
    "PageLabelPrefix: Part A-\n"
    "PageLabelNumStyle: DecimalArabicNumerals\n";

TEST(PageLabels, ProducerLayout) {
  check({std::string(kProducerLayout),
         strings{"", "i", "ii", "iii"} + decimal_labels(1, 5) + decimal_labels(1, 3, "Part A-"),
         true});
}

TEST(PageLabels, RangesAndTheirSettings) {
  const std::string roman_then_decimal =
      "PageLabelNewIndex: 1\nPageLabelStart: 1\nPageLabelNumStyle: LowercaseRomanNumerals\n"
      "PageLabelNewIndex: 5\nPageLabelStart: 1\nPageLabelNumStyle: DecimalArabicNumerals\n";
  const strings roman_labels = strings{"i", "ii", "iii", "iv"} + decimal_labels(1, 6);
  const Case cases[] = {
      {"NumberOfPages: 3\n", decimal_labels(1, 3), true},
      {"NumberOfPages: 10\n" + roman_then_decimal, roman_labels, true},
      // The end of the file closes the last range, whichever key came last.
      {roman_then_decimal + "NumberOfPages: 10\n", roman_labels, true},
      // Pages in front of the first range are decimal from 1.
      {"NumberOfPages: 4\nPageLabelNewIndex: 3\nPageLabelStart: 1\n"
       "PageLabelNumStyle: UppercaseRomanNumerals\n",
       {"1", "2", "I", "II"},
       true},
      // A prefix belongs to its range alone.
      {"NumberOfPages: 9\nPageLabelNewIndex: 7\nPageLabelStart: 1\nPageLabelPrefix: A-\n"
       "PageLabelNumStyle: DecimalArabicNumerals\nPageLabelNewIndex: 9\n",
       decimal_labels(1, 6) + strings{"A-1", "A-2", "3"}, true},
      // Without its own start a range counts on, the "NoNumber" pages
      // included; without its own style it keeps the one before.
      {"NumberOfPages: 6\nPageLabelNewIndex: 1\nPageLabelPrefix: Cover\n"
       "PageLabelNumStyle: NoNumber\nPageLabelNewIndex: 3\n"
       "PageLabelNumStyle: UppercaseLetters\nPageLabelNewIndex: 5\n",
       {"Cover", "Cover", "C", "D", "E", "F"},
       true},
      {"NumberOfPages: 2\nPageLabelNumStyle: NoNumber\n", {"", ""}, true},
      {"NumberOfPages: 3\nPageLabelStart: 25\nPageLabelNumStyle: LowercaseLetters\n",
       {"y", "z", "aa"},
       true},
      // An unknown style gives decimal numbers, each label reported.
      {"NumberOfPages: 4\nPageLabelNumStyle: Arabic\nPageLabelNewIndex: 4\n"
       "PageLabelNumStyle: NoNumber\n",
       {"1", "2", "3", ""},
       true,
       3},
      // Style names are compared case and all.
      {"NumberOfPages: 1\nPageLabelNumStyle: decimalarabicnumerals\n", {"1"}, true, 1},
      // A key in the middle of another key's line is not read.
      {"NumberOfPages: 2\nSubject: see PageLabelStart: 5\n", {"1", "2"}, true},
      {"NumberOfPages: 2\nNumberOfPages:: 5 PageLabelStart: 7\n", {"1", "2"}, true},
      // A value is the next token, on a later line if need be.
      {"NumberOfPages:\n\n   2 PageLabelStart:\n7\n", {"7", "8"}, true},
      {"NumberOfPages: 2\r\nPageLabelStart: 3\r\n", {"3", "4"}, true},
      // A key at the very end with no value changes nothing.
      {"NumberOfPages: 2\nPageLabelStart:", {"1", "2"}, true},
      {"NumberOfPages: 2\nPageLabelNumStyle:\n", {"1", "2"}, true},
      {"NumberOfPages: 2\nPageLabelNewIndex:", {"1", "2"}, true},
  };
  for (const Case& c : cases) check(c);
}

TEST(PageLabels, PrefixIsTheRestOfItsLine) {
  const std::string tail = "PageLabelNewIndex: 2\n";
  const Case cases[] = {
      {"NumberOfPages: 1\nPageLabelPrefix: Part A-\n", {"Part A-1"}, true},
      {"NumberOfPages: 1\nPageLabelPrefix: Part A- \n", {"Part A- 1"}, true},
      // Only the one blank after the key is dropped.
      {"NumberOfPages: 1\nPageLabelPrefix:   x\n", {"  x1"}, true},
      {"NumberOfPages: 1\nPageLabelPrefix:\tx\n", {"\tx1"}, true},
      {"NumberOfPages: 1\nPageLabelPrefix: A-\r\n", {"A-1"}, true},
      {"NumberOfPages: 1\nPageLabelPrefix: A\rB\n", {"A\rB1"}, true},
      {"NumberOfPages: 1\nPageLabelPrefix: NumberOfPages: 5\n", {"NumberOfPages: 51"}, true},
      {"NumberOfPages: 1\nPageLabelPrefix: end of file", {"end of file1"}, true},
      // An empty prefix leaves the next line to be read on its own.
      {"NumberOfPages: 2\nPageLabelPrefix: x\nPageLabelPrefix:\n"
       "PageLabelNumStyle: UppercaseLetters\n",
       {"A", "B"},
       true},
      {"NumberOfPages: 2\nPageLabelPrefix: x\nPageLabelPrefix: \r\n"
       "PageLabelNumStyle: UppercaseLetters\n",
       {"A", "B"},
       true},
      // A key at the very end of the file gives the empty prefix, with its
      // blank or without it, as a key followed directly by its line end.
      {"NumberOfPages: 1\nPageLabelPrefix: x\nPageLabelPrefix:", {"1"}, true},
      {"NumberOfPages: 1\nPageLabelPrefix: x\nPageLabelPrefix: ", {"1"}, true},
      // The key is a whole token.
      {"NumberOfPages: 1\nPageLabelPrefix:x\n", {"1"}, true},
      // As the value of another key it is just a token.
      {"NumberOfPages: 1\nPageLabelNumStyle: PageLabelPrefix: x\n", {"1"}, true, 1},
  };
  for (const Case& c : cases) check(c);
}

TEST(PageLabels, LabelsThatDoNotCoverTheDocumentAreInvalid) {
  const Case cases[] = {
      {"NumberOfPages: 4\nPageLabelNewIndex: 7\n", decimal_labels(1, 6), false},
      {"NumberOfPages: 6\nPageLabelNewIndex: 3\nPageLabelNewIndex: 2\n",
       decimal_labels(1, 2) + decimal_labels(3, 7), false},
      {"", {}, false},
      {"PageLabelNewIndex: 3\n", {"1", "2"}, false},
      {"NumberOfPages: x12\n", {}, false},
      {"NumberOfPages: 0\n", {}, false},
      {"NumberOfPages: -2\n", {}, false},
  };
  for (const Case& c : cases) check(c);
}

TEST(PageLabels, NumbersSaturateAtTheSigned32BitRange) {
  struct NumberCase {
    std::string token;
    std::int32_t value;
  };
  const NumberCase cases[] = {
      {"12", 12},
      {"+4", 4},
      {"-3", -3},
      {"12abc", 12},
      {"007", 7},
      {"x12", 0},
      {"-", 0},
      {"+-5", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      // Beyond the signed 32-bit range the value stays at its nearer end.
      {"2147483648", 2147483647},
      {"4294967298", 2147483647},
      {"99999999999", 2147483647},
      {"99999999999999999999", 2147483647},
      {"-2147483649", -2147483647 - 1},
      {"-99999999999", -2147483647 - 1},
      {"-99999999999999999999", -2147483647 - 1},
  };
  for (const NumberCase& c : cases) {
    // The labels themselves are not made: a page count of two thousand
    // million is one range.
    test_input input("NumberOfPages: " + c.token + "\n");
    leafcite::page_labels labels;
    bool valid = false;
    const leafcite::page_label_report report =
        leafcite::read_page_labels(input.fd(), labels, valid);
    EXPECT_EQ(report.number_of_pages, c.value) << c.token;
    EXPECT_EQ(valid, c.value > 0) << c.token;
    EXPECT_EQ(leafcite::label_count(labels), c.value > 0 ? std::uint64_t(c.value) : 0) << c.token;
  }
}

TEST(PageLabels, LabelNumbersBelowAStylesRangeAreDecimal) {
  const Case cases[] = {
      {"NumberOfPages: 3\nPageLabelStart: -1\nPageLabelNumStyle: LowercaseRomanNumerals\n",
       {"-1", "", "i"},
       true},
      {"NumberOfPages: 3\nPageLabelStart: -1\nPageLabelNumStyle: UppercaseLetters\n",
       {"-1", "0", "A"},
       true},
      {"NumberOfPages: 2\nPageLabelStart: x\nPageLabelNumStyle: DecimalArabicNumerals\n",
       {"0", "1"},
       true},
      // The label number never passes 2^31 - 1, neither within a range
      // nor carried over to the next.
      {"NumberOfPages: 3\nPageLabelStart: 2147483646\n",
       {"2147483646", "2147483647", "2147483647"},
       true},
      {"NumberOfPages: 4\nPageLabelStart: 99999999999\nPageLabelNewIndex: 3\n",
       {"2147483647", "2147483647", "2147483647", "2147483647"},
       true},
      {"NumberOfPages: 2\nPageLabelStart: -99999999999\n", {"-2147483648", "-2147483647"}, true},
  };
  for (const Case& c : cases) check(c);
}

TEST(PageLabels, HugeNumbersCostNoMemory) {
  {
    test_input input(
        "NumberOfPages: 2000000000\nPageLabelNewIndex: 1\nPageLabelStart: 1\n"
        "PageLabelNumStyle: LowercaseRomanNumerals\nPageLabelNewIndex: 5\n"
        "PageLabelStart: 1\nPageLabelNumStyle: DecimalArabicNumerals\n");
    leafcite::page_labels labels;
    bool valid = false;
    leafcite::read_page_labels(input.fd(), labels, valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(labels.size(), 2u);
    EXPECT_EQ(leafcite::label_count(labels), 2000000000u);
    EXPECT_EQ(leafcite::page_label(labels, 3), "iv");
    EXPECT_EQ(leafcite::page_label(labels, 4), "1");
    EXPECT_EQ(leafcite::page_label(labels, 1999999999), "1999999996");
  }
  {
    // Going back and forth over two thousand million pages makes more
    // labels than 32 bits can count.
    test_input input(
        "PageLabelNewIndex: 2000000001\nPageLabelNewIndex: 1\n"
        "PageLabelNewIndex: 2000000001\nPageLabelNewIndex: 1\n"
        "PageLabelNumStyle: Roman\nPageLabelNewIndex: 2000000001\n");
    leafcite::page_labels labels;
    bool valid = true;
    const leafcite::page_label_report report =
        leafcite::read_page_labels(input.fd(), labels, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(leafcite::label_count(labels), 6000000000u);
    EXPECT_EQ(report.defaulted_labels, 2000000000u);
    // The label number went on counting over all of them, up to 2^31 - 1.
    EXPECT_EQ(leafcite::page_label(labels, 1999999999), "2000000000");
    EXPECT_EQ(leafcite::page_label(labels, 2147483646), "2147483647");
    EXPECT_EQ(leafcite::page_label(labels, 5999999999), "2147483647");
  }
}

TEST(PageLabels, WritesLongLetterLabelsInPieces) {
  test_input input(
      "NumberOfPages: 2\nPageLabelStart: 1500000000\nPageLabelNumStyle: LowercaseLetters\n");
  leafcite::page_labels labels;
  bool valid = false;
  leafcite::read_page_labels(input.fd(), labels, valid);
  ASSERT_TRUE(valid);
  std::FILE* out = std::tmpfile();
  leafcite::write_page_label(out, labels, 1);
  const long size = std::ftell(out);
  // 1500000001 - 1 = 26 * 57692307 + 18: the 19th letter, 57692308 times.
  EXPECT_EQ(size, 57692308);
  std::rewind(out);
  std::string head(1000, '\0');
  ASSERT_EQ(std::fread(head.data(), 1, head.size(), out), head.size());
  EXPECT_EQ(head, std::string(1000, 's'));
  std::fclose(out);
}

// A read error ends the file like its end: the token being read when it
// happened counts as it would at a clean end of the file.
TEST(PageLabels, ReadErrorEndsTheFileWithTheTokenReadSoFar) {
  const Case cases[] = {
      {"NumberOfPages: 3\nPageLabelNumStyle: UppercaseLetters", {"A", "B", "C"}, true},
      {"NumberOfPages: 1\nPageLabelPrefix: Part", {"Part1"}, true},
      {"NumberOfPages: 1\nPageLabelPrefix:", {"1"}, true},
      {"PageLabelStart: 7\nNumberOfPages: 12", decimal_labels(7, 18), true},
  };
  for (const Case& c : cases) {
    page_text::testing::cut_off_input input(c.text);
    leafcite::page_labels labels;
    bool valid = false;
    const leafcite::page_label_report report =
        leafcite::read_page_labels(input.fd(), labels, valid);
    EXPECT_EQ(report.status, page_text::read_status::read_error) << c.text;
    strings made;
    for (std::uint64_t i = 0; i < leafcite::label_count(labels); ++i) {
      made.push_back(leafcite::page_label(labels, i));
    }
    EXPECT_EQ(made, c.labels) << c.text;
    EXPECT_EQ(valid, c.valid) << c.text;
  }
}

TEST(PageLabels, UnreadableFileAddsNothing) {
  const std::string missing =
      (std::filesystem::temp_directory_path() / "leafcite-no-such-file.data").string();
  for (const std::string& name : {missing, std::string(".")}) {
    leafcite::page_labels labels;
    bool valid = true;
    const leafcite::page_label_report report = leafcite::read_page_labels(name, labels, valid);
    EXPECT_EQ(report.status, page_text::read_status::unreadable) << name;
    EXPECT_TRUE(labels.empty()) << name;
    EXPECT_TRUE(valid) << name;
  }
}

TEST(RomanLabel, DigitByDigit) {
  struct RomanCase {
    std::int32_t n;
    std::string text;
  };
  const RomanCase cases[] = {
      {0, ""},
      {1, "I"},
      {3, "III"},
      {4, "IV"},
      {5, "V"},
      {8, "VIII"},
      {9, "IX"},
      {14, "XIV"},
      {40, "XL"},
      {90, "XC"},
      {400, "CD"},
      {900, "CM"},
      {1994, "MCMXCIV"},
      {3999, "MMMCMXCIX"},
      {4000, "MMMM"},
      {4999, "MMMMCMXCIX"},
      {5000, ""},
      {5001, "I"},
      {9999, "MMMMCMXCIX"},
      {2147483647, "MMMDCXLVII"},
      {-1, "-1"},
      {-2147483647 - 1, "-2147483648"},
  };
  for (const RomanCase& c : cases) {
    EXPECT_EQ(leafcite::roman_label(c.n, false), c.text) << c.n;
  }
  EXPECT_EQ(leafcite::roman_label(1994, true), "mcmxciv");
  EXPECT_EQ(leafcite::roman_label(-3, true), "-3");
}

TEST(LetterLabel, RepeatsTheLetter) {
  struct LetterCase {
    std::int32_t n;
    std::string text;
  };
  const LetterCase cases[] = {
      {1, "A"},    {26, "Z"},    {27, "AA"}, {28, "BB"}, {52, "ZZ"},
      {53, "AAA"}, {79, "AAAA"}, {0, "0"},   {-3, "-3"},
  };
  for (const LetterCase& c : cases) {
    EXPECT_EQ(leafcite::letter_label(c.n, false), c.text) << c.n;
  }
  EXPECT_EQ(leafcite::letter_label(27, true), "aa");
  EXPECT_EQ(leafcite::letter_label(2147483647, false).size(), 82595525u);
}

}  // namespace
