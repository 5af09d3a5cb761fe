// A build without PDF support (TERMSIFT_PDF off): every place that reads a
// PDF says that this build cannot, and page text is read as ever.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lighthouse_fixture.h"
#include "pdf_fixture.h"
#include "run_program.h"

namespace {

using cli::run;
using cli::run_result;
using cli::stdin_source;

const std::string kTermsift = TERMSIFT_BIN;
const std::string kLeafcite = LEAFCITE_BIN;

// Does each PDF input end the run with the message, and nothing on
// standard output?
TEST(PdfAbsent, EveryPdfInputIsRefused) {
  const pdf_fixture::document& doc = pdf_fixture::handbook();
  ASSERT_EQ(doc.made.status, 0) << doc.made.err;
  const std::string dir = cli::scratch_dir();
  const std::string text = cli::write_file(dir, "lighthouse.txt", fixture::kPageText);
  const std::string keywords = cli::write_file(dir, "keywords.txt", fixture::kKeywords);
  const std::string termsift_says = "error: this build cannot read PDF files\n";
  const std::string leafcite_says = "Error: this build cannot read PDF files\n";
  const stdin_source no_input;
  const struct {
    std::string program;
    std::vector<std::string> args;
    stdin_source in;
    std::string err;
  } cases[] = {
      {kTermsift, {"5", "keywords_only", doc.pdf}, no_input, termsift_says},
      {kTermsift, {"5", "keywords_only", "-"}, stdin_source::from_file(doc.pdf), termsift_says},
      {kTermsift,
       {"5", "keywords_only", "-"},
       stdin_source::pipe(cli::read_file(doc.pdf)),
       termsift_says},
      {kLeafcite, {doc.pdf, keywords}, no_input, leafcite_says},
      {kLeafcite, {text, keywords, doc.pdf}, no_input, leafcite_says},
      {kLeafcite, {"--labels", doc.pdf}, no_input, leafcite_says},
  };
  for (const auto& c : cases) {
    const run_result r = run(c.program, c.args, c.in);
    EXPECT_EQ(r.out, "") << c.args[0];
    EXPECT_EQ(r.err, c.err) << c.args[0];
    EXPECT_EQ(r.status, 1) << c.args[0];
  }
  // Page text and data files are read as ever.
  const run_result listed = run(kLeafcite, {"--labels", doc.data});
  EXPECT_EQ(listed.status, 0);
  EXPECT_TRUE(listed.out.starts_with("1\t\n2\ti\n")) << listed.out;
  const run_result cited = run(kLeafcite, {text, keywords});
  EXPECT_EQ(cited.out, fixture::kReferences);
  EXPECT_EQ(cited.status, 0);
}

}  // namespace
