// Both programs given a PDF: its page text is read as pdftotext's page text
// would be, byte for byte the same output apart from the file name in
// termsift's header; leafcite takes the labels from the PDF; `--labels`
// lists them; PDFs that cannot be read, or hold no text, give their
// messages; and page labels for another number of pages are reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lighthouse_fixture.h"
#include "pdf_fixture.h"
#include "run_program.h"

namespace {

using cli::expect_run;
using cli::joined;
using cli::run;
using cli::run_result;
using cli::stdin_source;

const std::string kTermsift = TERMSIFT_BIN;
const std::string kLeafcite = LEAFCITE_BIN;

// termsift's output with the file name of its header line replaced.
std::string renamed(const std::string& out, const std::string& from, const std::string& to) {
  const std::string head = "#arguments - input file: ";
  EXPECT_TRUE(out.starts_with(head + from + " - ")) << out;
  if (!out.starts_with(head + from + " - ")) return out;
  return head + to + out.substr(head.size() + from.size());
}

// The table that `leafcite --labels` writes for `labels`.
std::string label_table(const std::vector<std::string>& labels) {
  std::string table;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    table += std::to_string(i + 1) + "\t" + labels[i] + "\n";
  }
  return table;
}

struct PdfInput : ::testing::Test {
  const pdf_fixture::document& doc = pdf_fixture::handbook();
  std::string dir = cli::scratch_dir();
  std::string keywords;

  void SetUp() override {
    if (pdf_fixture::pdftotext().empty()) {
      GTEST_SKIP() << "pdftotext is not on the PATH; install Debian's poppler-utils to "
                      "compare the PDF route with the converter's";
    }
    ASSERT_EQ(doc.made.status, 0) << doc.made.err;
    ASSERT_EQ(doc.converted.status, 0) << doc.converted.err;
    const run_result list = run(kTermsift, {"5", "keywords_only", doc.text});
    ASSERT_EQ(list.status, 0);
    keywords = cli::write_file(dir, "keywords.txt", list.out);
  }

  // A variant of the handbook, with its page text made.
  const pdf_fixture::document& variant(const std::vector<std::string>& options,
                                       const std::string& stem) {
    const pdf_fixture::document& d = pdf_fixture::handbook(options, stem);
    EXPECT_EQ(d.made.status, 0) << d.made.err;
    EXPECT_EQ(d.converted.status, 0) << d.converted.err;
    return d;
  }
};

// Does termsift read the PDF, from a file, from standard input redirected
// from it and through a pipe, as it reads pdftotext's page text, in every
// report style?
TEST_F(PdfInput, TermsiftReadsThePdfAsTheConvertersPageText) {
  for (const pdf_fixture::document* d : {&doc, &variant({"--cropped"}, "cropped")}) {
    const std::string pdf_bytes = cli::read_file(d->pdf);
    for (const std::string style :
         {"keywords_only", "frequency", "reading_order", "reading_order_repeat", "all_reports"}) {
      for (const std::string window : {"5", "2"}) {
        const run_result expected = run(kTermsift, {window, style, d->text});
        ASSERT_EQ(expected.status, 0);
        const std::string what = d->pdf + " " + window + " " + style;
        expect_run(run(kTermsift, {window, style, d->pdf}), renamed(expected.out, d->text, d->pdf),
                   expected.err, 0, what);
        const std::string from_stdin = renamed(expected.out, d->text, "-");
        expect_run(run(kTermsift, {window, style, "-"}, stdin_source::from_file(d->pdf)),
                   from_stdin, expected.err, 0, what + " < file");
        expect_run(run(kTermsift, {window, style, "-"}, stdin_source::pipe(pdf_bytes)), from_stdin,
                   expected.err, 0, what + " | pipe");
      }
    }
  }
}

// Does every number of jobs, fewer and more than there are pages, give the
// output of the converter's page text, byte for byte?
TEST_F(PdfInput, EveryNumberOfJobsGivesTheSameOutput) {
  for (const pdf_fixture::document* d : {&doc, &variant({"--pages=2"}, "first-2")}) {
    const run_result list = run(kTermsift, {"2", "keywords_only", d->text});
    const std::string words = cli::write_file(dir, "words.txt", list.out);
    const run_result reports = run(kTermsift, {"2", "all_reports", d->text});
    const run_result cited = run(kLeafcite, {d->text, words, d->data});
    // --index weighs a PDF's typography, which its page text lacks: the PDF
    // read on one thread is the measure.
    const run_result indexed = run(kLeafcite, {"--jobs=1", "--index", d->pdf, words});
    ASSERT_EQ(reports.status, 0);
    ASSERT_EQ(cited.status, 0);
    for (const std::vector<std::string>& jobs : std::vector<std::vector<std::string>>{
             {"--jobs=1"}, {"--jobs=2"}, {"--jobs=3"}, {}, {"--jobs=40"}}) {
      const std::string what = d->pdf + " " + joined(jobs);
      std::vector<std::string> args = jobs;
      args.insert(args.end(), {"2", "all_reports", d->pdf});
      expect_run(run(kTermsift, args), renamed(reports.out, d->text, d->pdf), reports.err, 0, what);
      args = jobs;
      args.insert(args.end(), {d->pdf, words});
      expect_run(run(kLeafcite, args), cited.out, cited.err, 0, what);
      args = jobs;
      args.insert(args.end(), {"--index", d->pdf, words});
      expect_run(run(kLeafcite, args), indexed.out, indexed.err, 0, what + " --index");
    }
  }
}

// A damaged PDF whose cross-reference table poppler rebuilds part way
// through the reading (a stream's length is wrong, and one object stands in
// the file twice): each thread reads a document of its own, and rebuilds
// it at another moment. Does every number of jobs still give the output of
// one thread, labels included?
TEST_F(PdfInput, RebuiltTableGivesTheSameOutputOnEveryNumberOfJobs) {
  const std::string pdf = std::string(PDF_DOCUMENTS_DIR) + "/rebuilt-table.pdf";
  const std::string words = cli::write_file(dir, "rebuilt-words.txt", "the\nkeeper\nlantern\n");
  const std::vector<std::vector<std::string>> runs = {
      {"termsift", "1", "all_reports", pdf},
      {"termsift", "--details", "1", "candidates", pdf},
      {"leafcite", pdf, words},
      {"leafcite", "--index", pdf, words},
      {"leafcite", "--labels", pdf},
  };
  for (const std::vector<std::string>& args : runs) {
    const std::string& program = args[0] == "termsift" ? kTermsift : kLeafcite;
    std::vector<std::string> one = {"--jobs=1"};
    one.insert(one.end(), args.begin() + 1, args.end());
    const run_result expected = run(program, one);
    ASSERT_EQ(expected.status, 0) << joined(one) << "\n" << expected.err;
    for (const std::string jobs : {"--jobs=2", "--jobs=3", "--jobs=5"}) {
      std::vector<std::string> many = {jobs};
      many.insert(many.end(), args.begin() + 1, args.end());
      // Several rounds: which thread rebuilds the table first is a race.
      for (int round = 0; round < 3; ++round) {
        expect_run(run(program, many), expected.out, expected.err, 0, args[0] + " " + joined(many));
      }
    }
  }
}

// The fields of the --details line of `term` in a candidates report, or
// nothing when the term is not listed.
std::vector<std::string> details_of(const std::string& report, const std::string& term) {
  const std::size_t at = report.find("\n" + term + "\t");
  if (at == std::string::npos) return {};
  const std::string line = report.substr(at + 1, report.find('\n', at + 1) - at - 1);
  std::vector<std::string> fields;
  for (std::size_t from = 0;;) {
    const std::size_t tab = line.find('\t', from);
    fields.push_back(line.substr(from, tab == std::string::npos ? tab : tab - from));
    if (tab == std::string::npos) return fields;
    from = tab + 1;
  }
}

// Does the candidates report read a PDF's typography, the same on every
// number of jobs, where its page text alone has none?
TEST_F(PdfInput, CandidatesReadTheTypographyOfThePdf) {
  const pdf_fixture::document& styled = variant({"--typography"}, "typography");
  const run_result from_text = run(kTermsift, {"--details", "2", "candidates", styled.text});
  const run_result from_pdf = run(kTermsift, {"--details", "2", "candidates", styled.pdf});
  ASSERT_EQ(from_text.status, 0);
  ASSERT_EQ(from_pdf.status, 0);
  // term, occurrences, pages, first, last, probability, spelling, then the
  // shares in a code font, bold, italic and larger, and outline titles.
  const struct {
    std::string term;
    std::size_t field;  // the share that the PDF sets
  } cases[] = {{"grease", 7}, {"depot", 8}, {"candle", 9}, {"fog signal", 10}};
  for (const auto& c : cases) {
    const std::vector<std::string> text_fields = details_of(from_text.out, c.term);
    const std::vector<std::string> pdf_fields = details_of(from_pdf.out, c.term);
    ASSERT_EQ(text_fields.size(), 12u) << c.term << "\n" << from_text.out;
    ASSERT_EQ(pdf_fields.size(), 12u) << c.term << "\n" << from_pdf.out;
    for (std::size_t f = 7; f < 12; ++f) EXPECT_EQ(text_fields[f], f < 11 ? "0.00" : "0") << c.term;
    EXPECT_NE(pdf_fields[c.field], "0.00") << c.term;
    // The counts of the page text are the same; the probability, which
    // weighs the typography too, is not.
    for (std::size_t f = 1; f < 5; ++f) EXPECT_EQ(pdf_fields[f], text_fields[f]) << c.term;
    EXPECT_NE(pdf_fields[5], text_fields[5]) << c.term;
  }
  EXPECT_EQ(details_of(from_pdf.out, "fog signal")[11], "1");  // a bookmark's title
  for (const std::string jobs : {"--jobs=1", "--jobs=3"}) {
    expect_run(run(kTermsift, {jobs, "--details", "2", "candidates", styled.pdf}), from_pdf.out,
               from_pdf.err, 0, jobs);
  }
}

// Does leafcite cite the pages of a PDF under the PDF's own labels, the same
// lines as from the page text and the data file, and does a third argument
// take the place of those labels?
TEST_F(PdfInput, LeafciteCitesThePdfUnderItsOwnLabels) {
  const run_result expected = run(kLeafcite, {doc.text, keywords, doc.data});
  ASSERT_EQ(expected.status, 0);
  ASSERT_EQ(expected.err, "");
  ASSERT_NE(expected.out.find("preface, i, ii, iii\n"), std::string::npos) << expected.out;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {doc.pdf, keywords},
           {doc.text, keywords, doc.pdf},
           {doc.pdf, keywords, doc.data},
           {doc.pdf, keywords, doc.pdf},
           {doc.pdf, "-"},
       }) {
    const stdin_source in = args[1] == "-" ? stdin_source::from_file(keywords) : stdin_source{};
    expect_run(run(kLeafcite, args, in), expected.out, "", 0, joined(args));
  }
  // The options for making an index read the PDF the same way (but
  // --locators, which weighs the typography of a PDF).
  for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
           {"--ranges", "--skip-running-heads", "--each-keyword", "--stop-at-punctuation",
            "--check-keywords", "--fold-plurals", "--display-case", "--terms-only", "--subentries"},
           {"--format=tsv"},
           {"--each-keyword", "--ranges=2"}}) {
    std::vector<std::string> from_text = options;
    from_text.insert(from_text.end(), {doc.text, keywords, doc.data});
    const run_result indexed = run(kLeafcite, from_text);
    ASSERT_EQ(indexed.status, 0) << indexed.err;
    std::vector<std::string> from_pdf = options;
    from_pdf.insert(from_pdf.end(), {doc.pdf, keywords});
    expect_run(run(kLeafcite, from_pdf), indexed.out, indexed.err, 0, joined(from_pdf));
  }
  // A data file that cannot be opened still takes the place of the PDF's
  // labels: the pages print as numbers.
  const run_result numbered = run(kLeafcite, {doc.text, keywords});
  const std::string missing = dir + "/missing.data";
  expect_run(run(kLeafcite, {doc.pdf, keywords, missing}), numbered.out,
             "Warning: unable to open file: " + missing + "\n", 0, "missing data file");
}

// Is a difference between the pages of the page text and the labels in
// force reported once the text is read, whichever file brings each?
TEST_F(PdfInput, PageLabelsForAnotherNumberOfPagesAreReported) {
  const pdf_fixture::document& shorter = variant({"--pages=12"}, "first-12");
  const std::string more_text =
      "Warning: the page text has 13 pages, the page labels are for 12 pages\n";
  const std::string cut_labels =
      "barometer, A-2\n"
      "fog signal, 4, 5, 6\n"
      "handbook, \n"
      "lantern, 1, 2, 3\n"
      "preface, i, ii, iii\n"
      "tides, A-1, A-2, ERROR\n"
      "\n";
  const std::string out_of_range = "Error: page_labels index out of range\n";
  const std::string cut_text =
      "barometer, A-2\n"
      "fog signal, 4, 5, 6\n"
      "handbook, \n"
      "lantern, 1, 2, 3\n"
      "preface, i, ii, iii\n"
      "tides, A-1, A-2\n"
      "\n";
  const struct {
    std::vector<std::string> args;
    std::string out;
    std::string err;
  } cases[] = {
      {{doc.text, keywords, shorter.data}, cut_labels, more_text + out_of_range},
      {{doc.text, keywords, shorter.pdf}, cut_labels, more_text + out_of_range},
      {{doc.pdf, keywords, shorter.pdf}, cut_labels, more_text + out_of_range},
      {{doc.pdf, keywords, shorter.data}, cut_labels, more_text + out_of_range},
      {{shorter.text, keywords, doc.data},
       cut_text,
       "Warning: the page text has 12 pages, the page labels are for 13 pages\n"},
      {{shorter.pdf, keywords, doc.pdf},
       cut_text,
       "Warning: the page text has 12 pages, the page labels are for 13 pages\n"},
      // The PDF's own labels always fit its text.
      {{shorter.pdf, keywords}, cut_text, ""},
  };
  for (const auto& c : cases) expect_run(run(kLeafcite, c.args), c.out, c.err, 0, joined(c.args));
}

// Does --labels list every page of a PDF and of a data file, and refuse to
// pass labels that are not valid?
TEST_F(PdfInput, LabelsListsEveryPageOrFails) {
  const std::string table = label_table(pdf_fixture::kLabels);
  const std::string& usage = fixture::kLeafciteUsage;
  const std::string missing = dir + "/missing";
  const std::string not_valid =
      cli::write_file(dir, "bad.data", "NumberOfPages: 2\nPageLabelNewIndex: 5\n");
  const std::string unknown_style =
      cli::write_file(dir, "style.data", "NumberOfPages: 2\nPageLabelNumStyle: Roman\n");
  const std::vector<std::string> twelve(pdf_fixture::kLabels.begin(),
                                        pdf_fixture::kLabels.end() - 1);
  const pdf_fixture::document& shorter = variant({"--pages=12"}, "first-12");
  const struct {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
  } cases[] = {
      {{"--labels", doc.pdf}, table, "", 0},
      {{"--labels", doc.data}, table, "", 0},
      {{"--labels", shorter.pdf}, label_table(twelve), "", 0},
      {{"--labels", not_valid},
       "",
       "Warning: page labels not parsed from data file.\nNum Pages: 2, Num Labels: 4\n",
       1},
      {{"--labels", unknown_style},
       "1\t1\n2\t2\n",
       "Error: page label style not given; defaulting to numbers\n"
       "Error: page label style not given; defaulting to numbers\n",
       0},
      {{"--labels", missing}, "", "Error: unable to open file: " + missing + "\n" + usage, 1},
      {{"--labels", dir}, "", "Error: unable to open file: " + dir + "\n" + usage, 1},
      {{"--labels"}, "", usage, 1},
      {{"--labels", doc.pdf, doc.data}, "", usage, 1},
      {{"--labels", doc.text, keywords, doc.data}, "", usage, 1},
      {{"--labels=yes", doc.pdf}, "", "Error: invalid option: --labels=yes\n" + usage, 1},
  };
  for (const auto& c : cases) {
    expect_run(run(kLeafcite, c.args), c.out, c.err, c.status, joined(c.args));
  }
}

// Does a PDF that cannot be read give its message and status in every place
// where a PDF is read, and nothing on standard output where the run ends?
TEST_F(PdfInput, PdfsThatCannotBeRead) {
  const std::string handbook = cli::read_file(doc.pdf);
  struct bad_pdf {
    std::string what;
    std::string path;
  };
  std::vector<bad_pdf> bad = {
      {"not a PDF after all", cli::write_file(dir, "notes.pdf", "%PDF-1.4 notes, not a PDF\n")},
      {"the signature alone", cli::write_file(dir, "signature.pdf", "%PDF-")},
      {"truncated", cli::write_file(dir, "truncated.pdf", handbook.substr(0, handbook.size() / 2))},
      {"a page missing from the page tree", variant({"--damaged-page"}, "damaged").pdf},
  };
  const std::string qpdf = pdf_fixture::find_on_path("qpdf");
  if (qpdf.empty()) {
    ADD_FAILURE() << "qpdf is not on the PATH (Debian's qpdf): the encrypted case is not run";
  } else {
    const std::string encrypted = dir + "/encrypted.pdf";
    const run_result made =
        run(qpdf, {"--encrypt", "user", "owner", "256", "--", doc.pdf, encrypted});
    ASSERT_EQ(made.status, 0) << made.err;
    bad.push_back({"encrypted with a user password", encrypted});
    // A linearized file cut short opens with no pages at all.
    const std::string linearized = dir + "/linearized.pdf";
    const run_result relinked = run(qpdf, {"--linearize", "--", doc.pdf, linearized});
    ASSERT_EQ(relinked.status, 0) << relinked.err;
    const std::string whole = cli::read_file(linearized);
    bad.push_back({"linearized and cut short",
                   cli::write_file(dir, "cut.pdf", whole.substr(0, whole.size() * 2 / 5))});
  }
  const run_result numbered = run(kLeafcite, {doc.text, keywords});
  for (const bad_pdf& b : bad) {
    SCOPED_TRACE(b.what);
    const std::string& p = b.path;
    for (const std::string jobs : {"--jobs=1", "--jobs=2", "--jobs=3", "--"}) {
      expect_run(run(kTermsift, {jobs, "5", "keywords_only", p}), "",
                 "error: unable to read PDF: " + p + "\n", 1, "termsift " + jobs);
      expect_run(run(kLeafcite, {jobs, p, keywords}), "", "Error: unable to read PDF: " + p + "\n",
                 1, "leafcite " + jobs);
    }
    expect_run(run(kTermsift, {"5", "all_reports", "-"}, stdin_source::pipe(cli::read_file(p))), "",
               "error: unable to read PDF: -\n", 1, "termsift pipe");
    expect_run(run(kLeafcite, {p, keywords}), "", "Error: unable to read PDF: " + p + "\n", 1,
               "leafcite page text");
    expect_run(run(kLeafcite, {doc.text, keywords, p}), numbered.out,
               "Warning: unable to read PDF: " + p + "\n", 0, "leafcite labels");
    expect_run(run(kLeafcite, {"--labels", p}), "", "Error: unable to read PDF: " + p + "\n", 1,
               "leafcite --labels");
  }
}

// Does a PDF without any text (a scan) give its pages, all empty, with one
// warning?
TEST_F(PdfInput, PdfWithoutTextGivesEmptyPagesAndAWarning) {
  const pdf_fixture::document& scan = variant({"--no-text"}, "scan");
  ASSERT_EQ(cli::read_file(scan.text), std::string(13, '\f'));
  const std::string warning = "warning: the PDF has no text: " + scan.pdf + "\n";
  for (const std::string style : {"keywords_only", "all_reports"}) {
    const run_result expected = run(kTermsift, {"5", style, scan.text});
    for (const std::string jobs : {"--jobs=1", "--jobs=4", "--"}) {
      expect_run(run(kTermsift, {jobs, "5", style, scan.pdf}),
                 renamed(expected.out, scan.text, scan.pdf), warning + expected.err,
                 expected.status, style + " " + jobs);
    }
  }
  expect_run(run(kLeafcite, {scan.pdf, keywords}), "\n",
             "Warning: the PDF has no text: " + scan.pdf + "\n", 0, "leafcite");
  // Its labels are there all the same.
  expect_run(run(kLeafcite, {"--labels", scan.pdf}), label_table(pdf_fixture::kLabels), "", 0,
             "--labels");
}

// Is input that only begins like a PDF read as page text, also through a
// pipe, where the bytes looked at are read already?
TEST(PageTextLikeAPdf, IsReadAsPageText) {
  const std::string dir = cli::scratch_dir();
  for (const std::string start : {"", "%", "%P", "%PD", "%PDF", "%PDF_", "%pdf-", " %PDF-"}) {
    SCOPED_TRACE("[" + start + "]");
    const std::string text = start + fixture::kPageText;
    const std::string path = cli::write_file(dir, "page.txt", text);
    const run_result from_file = run(kTermsift, {"2", "all_reports", path});
    EXPECT_EQ(from_file.status, 0) << from_file.err;
    EXPECT_EQ(run(kTermsift, {"2", "all_reports", "-"}, stdin_source::pipe(text)).out,
              renamed(from_file.out, path, "-"));
    // The same bytes alone, shorter than the signature.
    const run_result alone = run(kTermsift, {"2", "all_reports", "-"}, stdin_source::pipe(start));
    EXPECT_EQ(
        alone.out,
        renamed(run(kTermsift, {"2", "all_reports", cli::write_file(dir, "start.txt", start)}).out,
                dir + "/start.txt", "-"));

    // leafcite opens its files by name: /dev/stdin is a pipe here, for the
    // page text and for the data file.
    const std::string keywords = cli::write_file(dir, "keywords.txt", fixture::kKeywords);
    const std::string data = cli::write_file(dir, "doc.data", start + "\nNumberOfPages: 6\n");
    const run_result cited = run(kLeafcite, {path, keywords, data});
    EXPECT_EQ(cited.status, 0) << cited.err;
    EXPECT_EQ(run(kLeafcite, {"/dev/stdin", keywords, data}, stdin_source::pipe(text)).out,
              cited.out);
    for (const std::string option : {"--each-keyword", "--skip-running-heads"}) {
      const run_result indexed = run(kLeafcite, {option, path, keywords, data});
      EXPECT_EQ(indexed.status, 0) << indexed.err;
      EXPECT_EQ(
          run(kLeafcite, {option, "/dev/stdin", keywords, data}, stdin_source::pipe(text)).out,
          indexed.out)
          << option;
    }
    const run_result piped_data =
        run(kLeafcite, {path, keywords, "/dev/stdin"}, stdin_source::pipe(cli::read_file(data)));
    EXPECT_EQ(piped_data.out, cited.out);
    EXPECT_EQ(piped_data.err, cited.err);
  }
}

}  // namespace
