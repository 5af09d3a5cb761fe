// The typographic counts of terms: runs within a phrase, cut by
// punctuation as the page text cuts them, the forms of a term together,
// outline titles counted over the document and on their pages, the tokens
// of the word rules in force.
#include "term_typography.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "word_rules.h"

namespace {

using page_text::document_typography;
using page_text::font_style;
using page_text::page_typographic_counts;
using page_text::styled_word;
using page_text::term_typography;
using page_text::typographic_counts;

typographic_counts counts(std::uint32_t mono, std::uint32_t bold, std::uint32_t italic,
                          std::uint32_t larger, std::uint32_t outline) {
  return {mono, bold, italic, larger, outline};
}

document_typography sample() {
  document_typography t;
  t.pages = {
      {{"2.3", font_style::bold, true, false},
       {"Regular", font_style::bold, true, true},
       {"Expressions", font_style::bold, true, true},
       {"grep()", font_style::mono, false, false},
       {"grep", font_style::mono, false, false},
       {"-E", font_style::mono, false, true}},
      {},
      {{"files,", font_style::italic, false, false},
       {"entries", font_style::italic, false, true},
       {"regular", font_style::bold, false, false},
       {"expression", font_style::italic, false, false},
       {"R-data", font_style::mono, false, false}},
  };
  t.outline = {{"Regular Expressions", 0, 0}, {"Files and entries", 1, -1}};
  return t;
}

TEST(TermTypography, RunsWithinPhrasesAndTitles) {
  const term_typography terms(sample(), *page_text::make_word_rules(false, ""));
  EXPECT_EQ(terms.counts("regular"), counts(0, 2, 0, 1, 1));
  EXPECT_EQ(terms.counts("expression"), counts(0, 1, 1, 1, 1));
  // A phrase is one style: "regular" bold and "expression" italic are two.
  EXPECT_EQ(terms.counts("regular expression"), counts(0, 1, 0, 1, 1));
  // "grep()" ends its run, "-E" begins one: no run "grep e".
  EXPECT_EQ(terms.counts("grep"), counts(2, 0, 0, 0, 0));
  EXPECT_EQ(terms.counts("grep e"), counts(0, 0, 0, 0, 0));
  EXPECT_EQ(terms.counts("e"), counts(1, 0, 0, 0, 0));
  // The comma ends the run after "files"; the title joins them.
  EXPECT_EQ(terms.counts("file"), counts(0, 0, 1, 0, 1));
  EXPECT_EQ(terms.counts("file entry"), counts(0, 0, 0, 0, 0));
  EXPECT_EQ(terms.counts("file and entry"), counts(0, 0, 0, 0, 1));
  EXPECT_EQ(terms.counts("r-data"), counts(1, 0, 0, 0, 0));
  EXPECT_EQ(terms.counts("2.3"), counts(0, 0, 0, 0, 0));
  EXPECT_EQ(terms.counts("absent"), counts(0, 0, 0, 0, 0));

  const std::vector<page_typographic_counts> regular = {{0, counts(0, 1, 0, 1, 1)},
                                                        {2, counts(0, 1, 0, 0, 0)}};
  const auto got = terms.pages("regular");
  EXPECT_EQ(std::vector<page_typographic_counts>(got.begin(), got.end()), regular);
  // A title without a page counts in the total alone.
  const std::vector<page_typographic_counts> file = {{2, counts(0, 0, 1, 0, 0)}};
  const auto got_file = terms.pages("file");
  EXPECT_EQ(std::vector<page_typographic_counts>(got_file.begin(), got_file.end()), file);
  EXPECT_TRUE(terms.pages("file and entry").empty());
  EXPECT_TRUE(terms.pages("absent").empty());

  EXPECT_TRUE(term_typography().empty());
  EXPECT_EQ(term_typography().counts("regular"), counts(0, 0, 0, 0, 0));
}

// The keys are those of the candidates report: the S-stems of the tokens.
TEST(TermTypography, KeysAndWordRules) {
  const std::vector<std::string_view> tokens = {"regular", "expressions"};
  EXPECT_EQ(page_text::term_key(tokens), "regular expression");
  EXPECT_EQ(page_text::term_key(std::vector<std::string_view>{"entries"}), "entry");

  // --split-at=- cuts "R-data" and "-E" as the page text would.
  const term_typography split(sample(), *page_text::make_word_rules(false, "-"));
  EXPECT_EQ(split.counts("r data"), counts(1, 0, 0, 0, 0));
  EXPECT_EQ(split.counts("grep e"), counts(1, 0, 0, 0, 0));

  document_typography german;
  german.pages = {{{"\xC3\x9C"
                    "bersicht",
                    font_style::bold, false, false},
                   {"Stra\xC3\x9F"
                    "e",
                    font_style::bold, false, true}}};
  const term_typography bytes(german, *page_text::make_word_rules(false, ""));
  EXPECT_EQ(bytes.counts("bersicht"), counts(0, 1, 0, 0, 0));
  EXPECT_EQ(bytes.counts("bersicht stra"), counts(0, 0, 0, 0, 0));
  const term_typography unicode(german, *page_text::make_word_rules(true, ""));
  EXPECT_EQ(unicode.counts("\xC3\xBC"
                           "bersicht"),
            counts(0, 1, 0, 0, 0));
  EXPECT_EQ(unicode.counts("\xC3\xBC"
                           "bersicht strasse"),
            counts(0, 1, 0, 0, 0));
}

// A code-font occurrence on a listing line counts in `listing` as well as
// in `mono`, and on a listing line in a block in `listing_block` too; the
// pages add up to the totals.
TEST(TermTypography, ListingLines) {
  auto code = [](const char* text, bool continues, bool listing, bool block) {
    styled_word w{text, font_style::mono, false, continues};
    w.listing = listing;
    w.listing_block = block;
    return w;
  };
  document_typography t;
  t.pages = {{code("\\relative", false, false, false), code("\\relative", false, true, false),
              code("sopranoMusic", false, true, true), code("\\new", false, true, true),
              code("Staff", true, true, true)},
             {code("sopranoMusic", false, true, true), code("\\clef", false, false, false)}};
  const term_typography terms(t, *page_text::make_word_rules(false, ""));
  auto with = [](typographic_counts c, std::uint32_t listing, std::uint32_t block) {
    c.listing = listing;
    c.listing_block = block;
    return c;
  };
  EXPECT_EQ(terms.counts("relative"), with(counts(2, 0, 0, 0, 0), 1, 0));
  EXPECT_EQ(terms.counts("sopranomusic"), with(counts(2, 0, 0, 0, 0), 2, 2));
  EXPECT_EQ(terms.counts("new staff"), with(counts(1, 0, 0, 0, 0), 1, 1));
  EXPECT_EQ(terms.counts("clef"), counts(1, 0, 0, 0, 0));
  const std::vector<page_typographic_counts> soprano = {{0, with(counts(1, 0, 0, 0, 0), 1, 1)},
                                                        {1, with(counts(1, 0, 0, 0, 0), 1, 1)}};
  const auto got = terms.pages("sopranomusic");
  EXPECT_EQ(std::vector<page_typographic_counts>(got.begin(), got.end()), soprano);
}

// A phrase of a running head or foot counts for nothing: a first line
// repeated one or two pages away (page numbers left out), a last line
// likewise; once the feet differ, their words count.
TEST(TermTypography, RunningHeadsCountForNothing) {
  document_typography t;
  styled_word head{"Tides", font_style::italic, false, false, true, false};
  styled_word foot{"Keepers", font_style::italic, false, false, false, true};
  t.pages = {{head, foot}, {head}, {head, foot}, {head, foot}};
  t.edges = {{"2 Tides 9", "The Keepers Book"},
             {"Tides 10", "Notes"},
             {"2 Tides 11", "The Keepers Book"},
             {"Tides and moon", "the keepers book"}};
  const term_typography terms(t, *page_text::make_word_rules(false, ""));
  // Page 3's first line is another: its "Tides" counts. Its last line's key
  // is that of page 2's last line, lower-cased alike: a foot.
  EXPECT_EQ(terms.counts("tide"), counts(0, 0, 1, 0, 0));
  EXPECT_EQ(terms.counts("keeper"), counts(0, 0, 0, 0, 0));
  t.edges[2].last = "Other";
  t.edges[3].last = "Other too";
  const term_typography apart(t, *page_text::make_word_rules(false, ""));
  EXPECT_EQ(apart.counts("keeper"), counts(0, 0, 3, 0, 0));
}

}  // namespace
