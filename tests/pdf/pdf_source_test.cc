// The PDF page source itself: the page text it makes is pdftotext's, byte
// for byte, from a file and from memory, also for pages whose CropBox is
// smaller than their MediaBox, turned or not, with the typography or
// without; the labels are the PDF's; the typography is the fonts and the
// outline of the document, the same on any number of threads.
#include "pdf_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "fd_io.h"
#include "pdf_fixture.h"
#include "run_program.h"
#include "term_typography.h"
#include "word_rules.h"

namespace {

using page_text::pdf_reading;
using page_text::pdf_status;

// The whole of the anonymous file of `reading`, which is closed.
std::string text_of(pdf_reading& reading) {
  std::string text;
  char block[4096];
  for (;;) {
    const ssize_t got = page_text::read_block(reading.text_fd, block, sizeof block);
    if (got <= 0) break;
    text.append(block, static_cast<std::size_t>(got));
  }
  ::close(reading.text_fd);
  reading.text_fd = -1;
  return text;
}

struct PdfSource : ::testing::Test {
  void SetUp() override {
    if (pdf_fixture::pdftotext().empty()) {
      GTEST_SKIP() << "pdftotext is not on the PATH; install Debian's poppler-utils";
    }
  }
};

// Is the page text of every variant the converter's, from a file and from
// the document in memory, with the labels when they are asked for?
TEST_F(PdfSource, PageTextIsTheConvertersByteForByte) {
  const struct {
    std::vector<std::string> options;
    std::string stem;
    pdf_status status;
  } cases[] = {
      {{}, "handbook", pdf_status::ok},
      {{"--cropped"}, "cropped", pdf_status::ok},
      {{"--pages=2"}, "first-2", pdf_status::ok},
      {{"--no-text"}, "scan", pdf_status::no_text},
      {{"--typography"}, "typography", pdf_status::ok},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stem);
    const pdf_fixture::document& doc = pdf_fixture::handbook(c.options, c.stem);
    ASSERT_EQ(doc.made.status, 0) << doc.made.err;
    ASSERT_EQ(doc.converted.status, 0) << doc.converted.err;
    const std::string expected = cli::read_file(doc.text);
    const std::string bytes = cli::read_file(doc.pdf);
    const std::vector<std::string> labels(
        pdf_fixture::kLabels.begin(),
        pdf_fixture::kLabels.begin() + static_cast<std::ptrdiff_t>(c.stem == "first-2" ? 2 : 13));
    for (const page_text::pdf_origin& origin :
         {page_text::pdf_origin{doc.pdf, {}}, page_text::pdf_origin{{}, bytes}}) {
      for (const page_text::pdf_request& request :
           {page_text::pdf_request{.text = true, .labels = true},
            page_text::pdf_request{.text = true, .labels = true, .typography = true, .jobs = 3}}) {
        pdf_reading reading = page_text::read_pdf(origin, request);
        ASSERT_EQ(reading.status, c.status);
        EXPECT_EQ(reading.labels, labels);
        EXPECT_EQ(text_of(reading), expected);
      }
    }
  }
}

// Are labels made without the text when only they are asked for, and
// nothing made of a PDF that cannot be read?
TEST_F(PdfSource, LabelsAloneAndUnreadableDocuments) {
  const pdf_fixture::document& doc = pdf_fixture::handbook();
  pdf_reading labels = page_text::read_pdf({doc.pdf, {}}, {.text = false, .labels = true});
  EXPECT_EQ(labels.status, pdf_status::ok);
  EXPECT_EQ(labels.text_fd, -1);
  EXPECT_EQ(labels.labels, pdf_fixture::kLabels);

  const pdf_fixture::document& damaged = pdf_fixture::handbook({"--damaged-page"}, "damaged");
  for (const page_text::pdf_origin& origin :
       {page_text::pdf_origin{{}, "%PDF-1.7\n"}, page_text::pdf_origin{damaged.pdf, {}},
        page_text::pdf_origin{cli::scratch_dir() + "/missing.pdf", {}}}) {
    const pdf_reading reading = page_text::read_pdf(origin, {.text = true, .labels = true});
    EXPECT_EQ(reading.status, pdf_status::unreadable) << origin.path;
    EXPECT_EQ(reading.text_fd, -1);
    EXPECT_TRUE(reading.labels.empty());
  }
}

// A styled word of the typography, flattened for comparison: its page, its
// text, its style, whether it is larger and whether it continues a phrase.
struct flat_word {
  std::size_t page;
  std::string text;
  page_text::font_style style;
  bool larger;
  bool continues;
  bool operator==(const flat_word&) const = default;
};

std::vector<flat_word> flatten(const page_text::document_typography& typography) {
  std::vector<flat_word> words;
  for (std::size_t page = 0; page < typography.pages.size(); ++page) {
    for (const page_text::styled_word& w : typography.pages[page]) {
      words.push_back({page, w.text, w.style, w.larger, w.continues});
    }
  }
  return words;
}

void PrintTo(const flat_word& w, std::ostream* out) {
  *out << w.page << " " << w.text << " " << static_cast<int>(w.style) << (w.larger ? " larger" : "")
       << (w.continues ? " continues" : "");
}

// Does the typography of the handbook set in several fonts reach the
// reading: the title larger, the headings bold and larger, words in a code
// font (named with a subset prefix), bold and italic, each phrase joined,
// the outline with its depths and the pages of its titles? The same from
// memory and on several threads; nothing when it is not asked for.
TEST_F(PdfSource, TypographyOfFontsAndOutline) {
  using page_text::font_style;
  const pdf_fixture::document& doc = pdf_fixture::handbook({"--typography"}, "typography");
  ASSERT_EQ(doc.made.status, 0) << doc.made.err;
  const font_style body = font_style::body;
  const font_style bold = font_style::bold;
  const std::vector<flat_word> expected = {
      {0, "THE", body, true, false},        {0, "LAMP", body, true, true},
      {0, "ROOM", body, true, true},        {0, "HANDBOOK", body, true, true},
      {2, "Preface", bold, true, false},    {4, "1.", bold, true, false},
      {4, "Lantern", bold, true, true},     {4, "Care", bold, true, true},
      {5, "depot", bold, false, false},     {6, "Lantern", bold, false, false},
      {6, "oil", bold, false, true},        {6, "candle", font_style::italic, false, false},
      {7, "2.", bold, true, false},         {7, "Fog", bold, true, true},
      {7, "Signal", bold, true, true},      {8, "grease", font_style::mono, false, false},
      {10, "Appendix:", bold, true, false}, {10, "Tides", bold, true, true},
  };
  // The outline, its titles found where they are set as headings.
  const std::vector<std::tuple<std::string, unsigned, std::int64_t>> outline = {
      {"Preface", 0, 2},
      {"1. Lantern Care", 0, 4},
      {"Lantern Oil", 1, 6},
      {"2. Fog Signal", 0, 7},
      {"Appendix: Tides", 0, 10}};
  const std::string bytes = cli::read_file(doc.pdf);
  for (const page_text::pdf_origin& origin :
       {page_text::pdf_origin{doc.pdf, {}}, page_text::pdf_origin{{}, bytes}}) {
    for (const bool text : {true, false}) {
      for (const unsigned jobs : {1u, 4u}) {
        SCOPED_TRACE(testing::Message() << "from memory " << origin.path.empty() << ", text "
                                        << text << ", jobs " << jobs);
        pdf_reading reading =
            page_text::read_pdf(origin, {.text = text, .typography = true, .jobs = jobs});
        ASSERT_EQ(reading.status, pdf_status::ok);
        if (text) text_of(reading);
        EXPECT_EQ(reading.text_fd, -1);
        EXPECT_EQ(reading.typography.pages.size(), 13u);
        EXPECT_EQ(flatten(reading.typography), expected);
        std::vector<std::tuple<std::string, unsigned, std::int64_t>> items;
        for (const page_text::outline_item& item : reading.typography.outline) {
          items.emplace_back(item.title, item.depth, item.page);
        }
        EXPECT_EQ(items, outline);
        ASSERT_EQ(reading.typography.edges.size(), 13u);
        EXPECT_EQ(reading.typography.edges[4].first, "1. Lantern Care");
        EXPECT_EQ(reading.typography.edges[4].last, "on duty.");
        EXPECT_EQ(reading.typography.edges[10].last, "A-1");
        // And so to the counts of the terms.
        const page_text::term_typography terms(reading.typography,
                                               *page_text::make_word_rules(false, ""));
        EXPECT_EQ(terms.counts("lantern"), (page_text::typographic_counts{0, 2, 0, 1, 2}));
        EXPECT_EQ(terms.counts("lantern oil"), (page_text::typographic_counts{0, 1, 0, 0, 1}));
        EXPECT_EQ(terms.counts("grease"), (page_text::typographic_counts{1, 0, 0, 0, 0}));
        EXPECT_EQ(terms.counts("handbook"), (page_text::typographic_counts{0, 0, 0, 1, 0}));
      }
    }
  }
  pdf_reading plain = page_text::read_pdf({doc.pdf, {}}, {.text = true, .jobs = 4});
  text_of(plain);
  EXPECT_TRUE(plain.typography.pages.empty());
  EXPECT_TRUE(plain.typography.outline.empty());
}

}  // namespace
