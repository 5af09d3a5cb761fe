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

std::string scanned(const std::string& text, std::size_t block_size = page_text::kBlockSize) {
  const page_text::testing::test_input input(text);
  log_sink sink;
  EXPECT_EQ(scan_terms(input.fd(), sink, block_size), page_text::read_status::ok);
  return sink.log;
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

}  // namespace
}  // namespace termsift
