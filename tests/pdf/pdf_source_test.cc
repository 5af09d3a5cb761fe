// The PDF page source itself: the page text it makes is pdftotext's, byte
// for byte, from a file and from memory, also for pages whose CropBox is
// smaller than their MediaBox, turned or not; the labels are the PDF's.
#include "pdf_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fd_io.h"
#include "pdf_fixture.h"
#include "run_program.h"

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
      pdf_reading reading = page_text::read_pdf(origin, {.text = true, .labels = true});
      ASSERT_EQ(reading.status, c.status);
      EXPECT_EQ(reading.labels, labels);
      EXPECT_EQ(text_of(reading), expected);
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

}  // namespace
