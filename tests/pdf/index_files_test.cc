// The files for indexing programs, made from the page text of the test PDF
// and checked with the programs that read them: the idx output goes through
// Debian's makeindex (texlive-binaries), whose .ind must hold the entries
// and ranges; the tsv output must be what a spreadsheet or Cindex imports.
// Each test is skipped, with a message, where its tool is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pdf_fixture.h"
#include "run_program.h"

namespace {

using cli::run;
using cli::run_result;

const std::string kLeafcite = LEAFCITE_BIN;
using pdf_fixture::find_on_path;

// The handbook's page text, its data file and a keyword list, in a scratch
// directory.
struct handbook {
  std::string dir;
  std::string pdf;
  std::string text;
  std::string data;
  std::string keywords;
  bool ready = false;
  std::string why_not;
};

const handbook& the_handbook() {
  static const handbook book = [] {
    handbook b;
    const pdf_fixture::document& d = pdf_fixture::handbook();
    b.dir = cli::scratch_dir();
    b.pdf = d.pdf;
    b.data = d.data;
    b.text = d.text;
    if (pdf_fixture::pdftotext().empty()) {
      b.why_not = "pdftotext is not on the PATH; install Debian's poppler-utils";
      return b;
    }
    if (d.made.status != 0 || d.converted.status != 0) {
      b.why_not = "the test PDF could not be made or converted";
      return b;
    }
    // The keywords that termsift picks out of the handbook, and one that the
    // makeindex quote must protect.
    b.keywords = cli::write_file(b.dir, "keywords.txt",
                                 "tides\nlantern\nbarometer\nfog\nhandbook\npreface\nsignal\n");
    b.ready = true;
    return b;
  }();
  return book;
}

// Runs makeindex on `dir`/`name`.idx. It runs in that directory: in
// TeX Live's default paranoid mode it writes no file outside the current
// directory.
run_result make_index(const std::string& makeindex, const std::string& dir,
                      const std::string& name) {
  return run("/bin/sh",
             {"-c", "cd \"$1\" && exec \"$2\" -q \"$3\"", "sh", dir, makeindex, name + ".idx"});
}

struct IndexFiles : ::testing::Test {
  const handbook& book = the_handbook();
  void SetUp() override {
    if (!book.ready) GTEST_SKIP() << book.why_not;
  }
};

// Does makeindex read the idx output and form the ranges from its pages?
TEST_F(IndexFiles, MakeindexReadsTheIdxOutput) {
  const std::string makeindex = find_on_path("makeindex");
  if (makeindex.empty()) {
    GTEST_SKIP() << "makeindex is not on the PATH; install Debian's texlive-binaries";
  }
  const run_result idx = run(kLeafcite, {"--format=idx", book.text, book.keywords, book.data});
  ASSERT_EQ(idx.status, 0);
  // The cover's empty label is no page for makeindex: written, and warned of.
  EXPECT_EQ(idx.err, "Warning: makeindex cannot read the page label: \n");
  EXPECT_NE(idx.out.find("\\indexentry{tides}{A-1}\n\\indexentry{tides}{A-2}\n"), std::string::npos)
      << idx.out;
  EXPECT_TRUE(idx.out.ends_with("}\n"));

  cli::write_file(book.dir, "book.idx", idx.out);
  const run_result made = make_index(makeindex, book.dir, "book");
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string ind = cli::read_file(book.dir + "/book.ind");
  EXPECT_EQ(ind,
            "\\begin{theindex}\n"
            "\n"
            "  \\item barometer, A-2\n"
            "\n"
            "  \\indexspace\n"
            "\n"
            "  \\item fog signal, 4--6\n"
            "\n"
            "  \\indexspace\n"
            "\n"
            "  \\item lantern, 1--3\n"
            "\n"
            "  \\indexspace\n"
            "\n"
            "  \\item preface, i--iii\n"
            "\n"
            "  \\indexspace\n"
            "\n"
            "  \\item tides, A-1--A-3\n"
            "\n"
            "\\end{theindex}\n");
  // makeindex rejects the one entry of the empty label, and only that.
  const std::string log = cli::read_file(book.dir + "/book.ilg");
  EXPECT_NE(log.find("(13 entries accepted, 1 rejected)"), std::string::npos) << log;
}

// Does makeindex read what --index writes: the entries, their spellings
// and their ranges?
// (The options of --index but --locators, which would leave one page of
// most entries on these few pages.)
TEST_F(IndexFiles, MakeindexReadsTheIndexSet) {
  const std::string makeindex = find_on_path("makeindex");
  if (makeindex.empty()) {
    GTEST_SKIP() << "makeindex is not on the PATH; install Debian's texlive-binaries";
  }
  const run_result idx =
      run(kLeafcite, {"--ranges", "--skip-running-heads", "--each-keyword", "--stop-at-punctuation",
                      "--check-keywords", "--fold-plurals", "--display-case", "--terms-only",
                      "--subentries", "--format=idx", book.text, book.keywords, book.data});
  ASSERT_EQ(idx.status, 0);
  cli::write_file(book.dir, "set.idx", idx.out);
  ASSERT_EQ(make_index(makeindex, book.dir, "set").status, 0);
  const std::string ind = cli::read_file(book.dir + "/set.ind");
  // «Lantern» and «lantern» stand twice each in the first chapter: the
  // capital comes first in byte order and wins the tie.
  for (const char* item : {"\\item barometer, A-2\n", "\\item Lantern, 1--3\n",
                           "\\item preface, i--iii\n", "\\item tides, A-1--A-3\n"}) {
    EXPECT_NE(ind.find(item), std::string::npos) << item << " in\n" << ind;
  }
}

// Does makeindex read the subentries of --subentries into items with
// subitems, each with its own pages?
TEST_F(IndexFiles, MakeindexReadsSubentries) {
  const std::string makeindex = find_on_path("makeindex");
  if (makeindex.empty()) {
    GTEST_SKIP() << "makeindex is not on the PATH; install Debian's texlive-binaries";
  }
  const std::string keywords =
      cli::write_file(book.dir, "terms.txt",
                      "lantern\nlantern pane\nlantern oil\nfog\nfog signal\nfog signal engine\n"
                      "tides\nspring tides\nneap tides\n");
  const run_result idx =
      run(kLeafcite, {"--subentries", "--format=idx", book.text, keywords, book.data});
  ASSERT_EQ(idx.status, 0);
  EXPECT_EQ(idx.err, "");
  EXPECT_NE(idx.out.find("\\indexentry{lantern!pane}{2}\n"), std::string::npos) << idx.out;
  cli::write_file(book.dir, "terms.idx", idx.out);
  const run_result made = make_index(makeindex, book.dir, "terms");
  ASSERT_EQ(made.status, 0) << made.err;
  // «spring tides» does not begin with «tides»: an item of its own.
  EXPECT_EQ(cli::read_file(book.dir + "/terms.ind"),
            "\\begin{theindex}\n"
            "\n"
            "  \\item fog, 4--6\n"
            "    \\subitem signal, 4--6\n"
            "    \\subitem signal engine, 5\n"
            "\n"
            "  \\indexspace\n"
            "\n"
            "  \\item lantern, 1--3\n"
            "    \\subitem oil, 3\n"
            "    \\subitem pane, 2\n"
            "\n"
            "  \\indexspace\n"
            "\n"
            "  \\item neap tides, A-3\n"
            "\n"
            "  \\indexspace\n"
            "\n"
            "  \\item spring tides, A-3\n"
            "\n"
            "  \\indexspace\n"
            "\n"
            "  \\item tides, A-1--A-3\n"
            "\n"
            "\\end{theindex}\n");
}

// Do the options of --index read the PDF itself, its page text and its
// labels, as they read pdftotext's page text and the document data file?
// (All but --locators, which weighs the PDF's typography too.)
TEST_F(IndexFiles, ThePdfItselfGivesTheSameIndex) {
  if (!LEAFCITE_READS_PDF) GTEST_SKIP() << "this build reads no PDF files";
  const std::string& pdf = book.pdf;
  const std::vector<std::string> set = {
      "--ranges",         "--skip-running-heads", "--each-keyword", "--stop-at-punctuation",
      "--check-keywords", "--fold-plurals",       "--display-case", "--terms-only",
      "--subentries"};
  for (const char* format : {"--format=plain", "--format=idx"}) {
    std::vector<std::string> from_pdf = set;
    from_pdf.insert(from_pdf.end(), {format, pdf, book.keywords});
    std::vector<std::string> from_text = set;
    from_text.insert(from_text.end(), {format, book.text, book.keywords, book.data});
    const run_result direct = run(kLeafcite, from_pdf);
    const run_result converted = run(kLeafcite, from_text);
    EXPECT_EQ(direct.out, converted.out) << format;
    EXPECT_EQ(direct.err, converted.err) << format;
    EXPECT_EQ(direct.status, 0) << format;
  }
}

// Does the tsv output start with the byte-order mark and hold exactly two
// fields in every record?
TEST_F(IndexFiles, TsvRecordsHaveTwoFields) {
  const run_result tsv =
      run(kLeafcite, {"--format=tsv", "--ranges", book.text, book.keywords, book.data});
  ASSERT_EQ(tsv.status, 0);
  EXPECT_EQ(tsv.err, "");
  ASSERT_TRUE(tsv.out.starts_with("\xEF\xBB\xBF"));
  ASSERT_TRUE(tsv.out.ends_with("\n"));
  std::vector<std::string> records;
  const std::string body = tsv.out.substr(3);
  for (std::size_t start = 0; start < body.size();) {
    const std::size_t end = body.find('\n', start);
    records.push_back(body.substr(start, end - start));
    start = end + 1;
  }
  for (const std::string& record : records) {
    const std::size_t tab = record.find('\t');
    EXPECT_NE(tab, std::string::npos) << record;
    EXPECT_EQ(record.find('\t', tab + 1), std::string::npos) << record;
  }
  EXPECT_EQ(records,
            (std::vector<std::string>{"barometer\tA-2", "fog signal\t4-6", "handbook\t",
                                      "lantern\t1-3", "preface\ti-iii", "tides\tA-1 to A-3"}));
}

}  // namespace
