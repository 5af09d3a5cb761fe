#include "term_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "test_input.h"

namespace termsift {
namespace {

// Writes what the scan reports as text: each raw word as its token and its
// flags in brackets (b, a: cut before, after; d: digit cut; C: capital;
// s: single space; S: sentence start), "|" and the kept line after a line,
// "#" after a page.
struct log_sink {
  std::string log;

  void on_word(const raw_word& w) {
    log += w.token;
    log += '[';
    if (w.cut_before) log += 'b';
    if (w.cut_after) log += 'a';
    if (w.digit_cut) log += 'd';
    if (w.capital) log += 'C';
    if (w.single_space) log += 's';
    if (w.sentence_start) log += 'S';
    log += "] ";
    if (w.spelling != w.token) {
      log += '=';
      log += w.spelling;
      log += ' ';
    }
  }
  void on_line(std::string_view kept, std::size_t size) {
    log += '|';
    log += kept;
    log += '|';
    log += std::to_string(size);
    log += ' ';
  }
  void on_page_end() { log += "# "; }
};

std::string scanned(const std::string& text, std::size_t block_size = page_text::kBlockSize,
                    const term_rules& rules = byte_term_rules()) {
  const page_text::testing::test_input input(text);
  log_sink sink;
  EXPECT_EQ(scan_terms(input.fd(), sink, block_size, rules), page_text::read_status::ok);
  return sink.log;
}

term_rules unicode_term_rules(std::string_view split_at = {}) {
  return make_term_rules(*page_text::make_word_rules(true, split_at), nullptr);
}

TEST(TermScan, ReportsWhatTheRunsAndTheRankingNeed) {
  const struct {
    std::string text;
    std::string log;
  } cases[] = {
      {"The (cat), 10pt x86", "the[CS] =The cat[bas] pt[bds] x[ads] |The (cat), 10pt x86|19 "},
      {"a  b", "a[S] b[] |a  b|4 "},         // two blanks: no single space
      {"a\r\nb\n", "a[S] |a|1 b[s] |b|1 "},  // CR LF is one white-space byte
      {"a\r\rb", "a[S] b[] |a\r\rb|4 "},
      {"end. Next: more", "end[aS] next[aCsS] =Next more[sS] |end. Next: more|15 "},
      {"one\ftwo\f", "one[S] |one|3 # two[S] |two|3 # "},  // no single space across a page
      {"\n\nx", "||0 ||0 x[S] |x|1 "},
      {"1999 ...", "[badS] [bas] |1999 ...|8 "},
      {"caf\xe9 na\xefve", "caf[aS] na\xefve[s] |caf\xe9 na\xefve|10 "},
  };
  for (const auto& c : cases) EXPECT_EQ(scanned(c.text), c.log) << c.text;
}

TEST(TermScan, KeepsTheStartOfALongLineAndItsWholeLength) {
  const std::string line(300, 'x');
  EXPECT_EQ(scanned(line + "\n"), line + "[S] |" + line.substr(0, kLineKeep) + "|300 ");
}

// Words, lines and pages come out the same wherever the blocks end.
TEST(TermScan, BlockEndsChangeNothing) {
  const std::string text =
      "Chapter 2: Floats\r\n2.1 A caption (see p. 3), 10pt; the end.\n\n\fnext page\r\n"
      "words  with\ttabs and a very-long-hyphenated-word at last";
  const std::string whole = scanned(text);
  for (const std::size_t block : {1u, 2u, 3u, 5u, 7u, 16u, 63u})
    EXPECT_EQ(scanned(text, block), whole) << block;
}

// Under the Unicode rules: letters of every script, capitals beyond ASCII,
// white space of several bytes (one character: a single space), tokens
// normalised and folded, one-character tokens reported without a token,
// invalid bytes as characters of their own, split characters.
TEST(TermScan, UnicodeRules) {
  const term_rules rules = unicode_term_rules();
  const struct {
    std::string text;
    std::string log;
  } cases[] = {
      {"caf\xC3\xA9 \xC3\x9C"
       "ber",
       "caf\xC3\xA9[S] \xC3\xBC"
       "ber[Cs] =\xC3\x9C"
       "ber |caf\xC3\xA9 \xC3\x9C"
       "ber|11 "},
      {"a\xC2\xA0"
       "bc\xE3\x80\x80"
       "de",
       "a[S] bc[s] de[s] |a\xC2\xA0"
       "bc\xE3\x80\x80"
       "de|10 "},
      {"Stra\xC3\x9F"
       "e \xEF\xAC\x81le \xC3\xA9.",
       "strasse[CS] =Stra\xC3\x9F"
       "e file[s] =\xEF\xAC\x81le [as] =\xC3\xA9 |Stra\xC3\x9F"
       "e \xEF\xAC\x81le \xC3\xA9.|17 "},
      {"x\xFFy (\xCE\xB1\xCE\xB2)",
       "x\xEF\xBF\xBDy[S] =x\xFFy \xCE\xB1\xCE\xB2[bas] |x\xFFy (\xCE\xB1\xCE\xB2)|10 "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(scanned(c.text, page_text::kBlockSize, rules), c.log) << c.text;
  EXPECT_EQ(scanned("ab\xE2\x80\x94"
                    "cd",
                    page_text::kBlockSize, unicode_term_rules("\xE2\x80\x94")),
            "ab[S] cd[s] |ab\xE2\x80\x94"
            "cd|7 ");
}

// Under the Unicode rules too, wherever the blocks end: no character is cut.
TEST(TermScan, UnicodeBlockEndsChangeNothing) {
  const term_rules rules = unicode_term_rules();
  const std::string text =
      "Die Stra\xC3\x9F"
      "e\xC2\xA0und \xEF\xAC\x81rma\n\f\xCE\xA6\xCE\x86\xCE\xA1\xCE\x9F\xCE\xA3 "
      "x\xFFy\xE3\x80\x80z\xF0\x9F\x98\x80z end\xE2\x80";
  const std::string whole = scanned(text, page_text::kBlockSize, rules);
  for (const std::size_t block : {1u, 2u, 3u, 5u, 7u, 16u})
    EXPECT_EQ(scanned(text, block, rules), whole) << block;
}

}  // namespace
}  // namespace termsift
