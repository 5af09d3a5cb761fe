// The whole pipeline on a real PDF through a converter: make_test_pdf
// writes a PDF with page labels and its document data file, Debian's
// pdftotext (poppler-utils) converts the PDF to page text, termsift picks
// out the keywords, and leafcite cites them under the PDF's own page labels,
// read from the data file.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pdf_fixture.h"
#include "run_program.h"

namespace {

using cli::run;
using cli::run_result;

const std::string kTermsift = TERMSIFT_BIN;
const std::string kLeafcite = LEAFCITE_BIN;

struct PdfPipeline : ::testing::Test {
  const pdf_fixture::document& doc = pdf_fixture::handbook();

  void SetUp() override {
    if (pdf_fixture::pdftotext().empty()) {
      GTEST_SKIP() << "pdftotext is not on the PATH; install Debian's poppler-utils "
                      "to run the pipeline on a real PDF";
    }
    ASSERT_EQ(doc.made.status, 0) << doc.made.err;
    // pdftotext complains on standard error about a damaged cross-reference
    // table, a bad object or a missing font, even where it recovers.
    ASSERT_EQ(doc.converted.err, "");
    ASSERT_EQ(doc.converted.status, 0);
  }
};

// Does pdftotext see the pages that the data file counts, in their order,
// each with its label printed at its foot?
TEST_F(PdfPipeline, ConverterWritesEveryPageWithItsLabel) {
  const std::string data = cli::read_file(doc.data);
  EXPECT_NE(data.find("\nNumberOfPages: 13\n"), std::string::npos) << data;
  const std::string pdfinfo = pdf_fixture::find_on_path("pdfinfo");
  if (!pdfinfo.empty()) {
    const run_result info = run(pdfinfo, {doc.pdf});
    EXPECT_NE(info.out.find("\nPages:           13\n"), std::string::npos) << info.out;
  }

  // A formfeed after every page, the last one included.
  const std::string text = cli::read_file(doc.text);
  ASSERT_TRUE(text.ends_with('\f'));
  std::vector<std::string> pages;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\f', start);
    pages.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(pages.size(), pdf_fixture::kLabels.size());

  for (std::size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE("page " + std::to_string(i + 1));
    // The page alone, converted by its physical number, is the same text.
    const std::string number = std::to_string(i + 1);
    const run_result one =
        run(pdf_fixture::pdftotext(), {"-f", number, "-l", number, doc.pdf, "-"});
    EXPECT_EQ(one.out, pages[i] + '\f');
    // The last line of a labelled page is its label; the cover has none and
    // ends with the note at the foot of every page.
    const std::string_view page = pages[i];
    const std::size_t last_end = page.find_last_not_of('\n') + 1;
    const std::size_t last_start = page.rfind('\n', last_end - 1) + 1;
    const std::string_view last_line = page.substr(last_start, last_end - last_start);
    EXPECT_EQ(last_line, pdf_fixture::kLabels[i].empty() ? "on duty." : pdf_fixture::kLabels[i]);
  }
}

// Does termsift pick out exactly the words that the handbook concentrates?
TEST_F(PdfPipeline, TermsiftFindsTheConcentratedWords) {
  // «tides» (5 times, appendix), «lantern» (4, first chapter), and, three
  // times each, «barometer» (one appendix page), «fog» and «signal» (second
  // chapter), «handbook» (cover) and «preface» (front matter). The note at
  // the foot of every page is spread evenly and gives no keyword.
  const run_result r = run(kTermsift, {"5", "keywords_only", doc.text});
  EXPECT_EQ(r.out, "#arguments - input file: " + doc.text +
                       " - window size: 5\n"
                       "#keywords_only\n"
                       "tides\n"
                       "lantern\n"
                       "barometer\n"
                       "fog\n"
                       "handbook\n"
                       "preface\n"
                       "signal\n"
                       "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// Do the reference lines carry the PDF's labels, read from the data file?
TEST_F(PdfPipeline, LeafciteCitesThePagesByTheirLabels) {
  const run_result keywords = run(kTermsift, {"5", "keywords_only", doc.text});
  ASSERT_EQ(keywords.status, 0);
  const std::string list = cli::write_file(cli::scratch_dir(), "keywords.txt", keywords.out);

  // «fog» and «signal» always stand together and make one phrase; the cover
  // has the empty label; «barometer» occurs on the appendix page A-2 only.
  const run_result labelled = run(kLeafcite, {doc.text, list, doc.data});
  EXPECT_EQ(labelled.out,
            "barometer, A-2\n"
            "fog signal, 4, 5, 6\n"
            "handbook, \n"
            "lantern, 1, 2, 3\n"
            "preface, i, ii, iii\n"
            "tides, A-1, A-2, A-3\n"
            "\n");
  EXPECT_EQ(labelled.err, "");
  EXPECT_EQ(labelled.status, 0);

  // The list straight from termsift through a pipe gives the same lines.
  const run_result piped =
      run(kLeafcite, {doc.text, "-", doc.data}, cli::stdin_source::pipe(keywords.out));
  EXPECT_EQ(piped.out, labelled.out);
  EXPECT_EQ(piped.status, 0);

  // Without the data file the same pages print as physical page numbers.
  const run_result numbered = run(kLeafcite, {doc.text, list});
  EXPECT_EQ(numbered.out,
            "barometer, 12\n"
            "fog signal, 8, 9, 10\n"
            "handbook, 1\n"
            "lantern, 5, 6, 7\n"
            "preface, 2, 3, 4\n"
            "tides, 11, 12, 13\n"
            "\n");
  EXPECT_EQ(numbered.err, "");
  EXPECT_EQ(numbered.status, 0);
}

}  // namespace
