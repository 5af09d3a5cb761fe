/*
 * Tests the JSON escaping and HTML output of the review page, and the choice and cutting of the
 * contexts shown in its rows. Most checks are tables of inputs with exact expected results; the
 * page as a whole is searched for markup that came from the data.
 */
#include "review_page.h"

#include <gtest/gtest.h>

#include <string>

#include "review_contexts.h"

namespace leafcite {
namespace {

TEST(ReviewPage, JsonStringEscapesWhatCouldEndTheDataElement) {
  // The texts are std::string so that one can hold a NUL; its length of 13 is given by hand, as a
  // plain literal would end there.
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"plain", "\"plain\""},
      {"</script><img src=x onerror=alert(1)>",
       "\"\\u003c/script\\u003e\\u003cimg src=x onerror=alert(1)\\u003e\""},
      {"a \"b\" \\ c & d", "\"a \\\"b\\\" \\\\ c \\u0026 d\""},
      {std::string("tab\there\nnul\0", 13), "\"tab\\u0009here\\u000anul\\u0000\""},
      {"<!-- x -->", "\"\\u003c!-- x --\\u003e\""},
      {"Stra\xC3\x9F"
       "e \xE2\x80\xA8",
       "\"Stra\xC3\x9F"
       "e \\u2028\""},
      // Bytes that are not UTF-8 become U+FFFD, one for each.
      {"a\xFF\xC3(b\xED\xA0\x80",
       "\"a\xEF\xBF\xBD\xEF\xBF\xBD(b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  // In the last case FF starts no sequence, C3 lacks its second byte, and ED A0 80 encodes a
  // surrogate, which fails at each of its three bytes: five replacements in all.
  for (const auto& c : cases) {
    std::string out;
    append_json_string(out, c.text);
    EXPECT_EQ(out, c.json) << c.text;
  }
}

// Puts markup into each kind of text field the page has, from the book's name to the contexts.
TEST(ReviewPage, DocumentTextNeverReachesThePageAsMarkup) {
  review_page page;
  page.book = "<b>book</b>.pdf";
  page.page_labels = {"i", "<ii>"};
  page.sections = {{"</script><script>alert(1)</script>", 0}};
  review_row row;
  row.line = "<script>";
  row.heading = "<script>";
  row.pages = {1};
  row.counts = {2};
  row.locators = "<ii>";
  row.contexts = {{1, "a <img src=x onerror=alert(1)> ", "<script>", " & </style>"}};
  page.rows = {row};
  const std::string html = review_html(page);
  const std::size_t data = html.find("<script type=\"application/json\" id=\"data\">");
  ASSERT_NE(data, std::string::npos);
  const std::size_t end = html.find("</script>", data);
  const std::string json = html.substr(data, end - data);
  // The search starts at 1 because position 0 is the "<" of the data element's own tag.
  EXPECT_EQ(json.find('<', 1), std::string::npos) << json;
  EXPECT_EQ(json.find('&'), std::string::npos) << json;
  EXPECT_EQ(html.find("<img"), std::string::npos);
  EXPECT_NE(
      html.find("Content-Security-Policy\" content=\"default-src 'none'; script-src 'sha256-"),
      std::string::npos);
}

TEST(ReviewPage, StateKeyFollowsTheContent) {
  review_page a;
  a.page_labels = {"1"};
  review_page b = a;
  b.page_labels = {"2"};
  EXPECT_EQ(review_json(a), review_json(a));
  // The 26 characters are the 8 of {"key":", the 16 digits, and the closing quote with its comma.
  // The labels come later, so a difference here can come from the key alone.
  EXPECT_NE(review_json(a).substr(0, 26), review_json(b).substr(0, 26));
}

// In the fifth case page 1 is both first and densest, so two pages remain. In the last, equal
// counts leave page 1 as the densest, and 3 is farther from it than 2.
TEST(ReviewContexts, PagesAreFirstDensestAndFarthest) {
  const struct {
    std::vector<std::uint64_t> pages, counts, chosen;
  } cases[] = {
      {{}, {}, {}},
      {{4}, {3}, {4}},
      {{1, 2}, {1, 1}, {1, 2}},
      {{1, 5, 6, 40}, {1, 1, 9, 1}, {1, 6, 40}},
      {{1, 5, 6, 40}, {5, 1, 2, 1}, {1, 40}},
      {{1, 2, 3}, {1, 1, 1}, {1, 3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(context_pages(c.pages, c.counts), c.chosen) << c.pages.size();
  }
}

TEST(ReviewContexts, CutsTheLineAroundTheFirstOccurrence) {
  const page_text::word_rules rules;
  review_context context;
  // The first Wick is followed by daily and does not match. The text fits into the room of 35
  // bytes on each side, so no ellipsis appears, and the line ends turn into blanks.
  ASSERT_TRUE(find_context("Trim the Wick daily.\nThe wick tube\nis brass.", 3, "wick tube", false,
                           rules, context));
  EXPECT_EQ(context.page, 3u);
  EXPECT_EQ(context.before, "Trim the Wick daily. The ");
  EXPECT_EQ(context.match, "wick tube");
  EXPECT_EQ(context.after, " is brass.");

  ASSERT_TRUE(find_context("Keep (Entries) here", 0, "entry", true, rules, context));
  EXPECT_EQ(context.match, "Entries");
  // Without folding, wicks differs from wick, and the word between the two would break the run as
  // well.
  EXPECT_FALSE(find_context("wicks and tubes", 0, "wick tube", false, rules, context));

  const std::string long_line =
      std::string(100, 'x') + " aa bb cc lamp dd ee " + std::string(100, 'y');
  // lamp begins at byte 110, so the cut starts at 72, inside the run of x, and moves on to the
  // blank at 100. After the term it falls back from 152 to the blank at 120.
  ASSERT_TRUE(find_context(long_line, 0, "lamp", false, rules, context));
  EXPECT_EQ(context.before,
            "\xE2\x80\xA6"
            "aa bb cc ");
  EXPECT_EQ(context.after, " dd ee\xE2\x80\xA6");
}

TEST(ReviewContexts, SplitsPagesAtFormfeeds) {
  EXPECT_EQ(split_pages("a\f\fb\f"), (std::vector<std::string_view>{"a", "", "b"}));
  EXPECT_EQ(split_pages("a\fb"), (std::vector<std::string_view>{"a", "b"}));
}

}  // namespace
}  // namespace leafcite
