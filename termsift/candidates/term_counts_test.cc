#include "term_counts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "term_words.h"
#include "test_terms.h"

namespace termsift {
namespace {

using testing::count_candidates_of;

// The stem ids of the words of `term`, or nothing when a word is unknown.
std::vector<std::uint32_t> stems_of(const term_counts& counts, const std::string& term) {
  std::vector<std::uint32_t> stems;
  std::istringstream words(term);
  for (std::string word; words >> word;) {
    std::string buffer;
    std::string key =
        page_text::is_stop_word(word) ? "\x01" + word : std::string(s_stem(word, buffer));
    const page_text::word_id id = page_text::find_word(counts.stems, key);
    if (id == page_text::kNoWord) return {};
    stems.push_back(id);
  }
  return stems;
}

// The figures of `term` (one word or a run), or empty ones.
term_figures figures_of(const term_counts& counts, const std::string& term) {
  const std::vector<std::uint32_t> stems = stems_of(counts, term);
  if (stems.size() == 1) return counts.stem_terms[stems[0]].figures;
  if (stems.empty()) return {};
  const run_term* run = find_run(counts, stems.data(), stems.size());
  return run == nullptr ? term_figures{} : run->figures;
}

std::uint64_t occurrences(const term_counts& counts, const std::string& term) {
  return figures_of(counts, term).occurrences;
}

std::string thrice(const std::string& text) { return text + "\n" + text + "\n" + text + "\n"; }

// Which runs are runs: each case's text three times, and whether `run`
// was counted three times.
TEST(TermCounts, RunsFollowTheTermRules) {
  const struct {
    std::string text;
    std::string run;
    bool counted;
  } cases[] = {
      {"the table of contents lists", "table of contents", true},  // a stop word inside
      {"the table of contents lists", "of contents", false},       // a stop word at an end
      {"the table of contents lists", "table of", false},
      {"a wick. Tube here", "wick tube", false},    // punctuation after the first word
      {"a wick (tube here", "wick tube", false},    // punctuation before the second
      {"a (wick tube) here", "wick tube", true},    // around the run: it holds
      {"the page a layout", "page layout", false},  // a one-letter word ends a run
      {"the page 7 layout", "page layout", false},  // so does a number
      {"the page  layout", "page layout", false},   // two blanks
      {"the page\tlayout", "page layout", true},
      {"an e-mail address", "e-mail address", true},
      {"alpha beta gamma delta epsilon", "alpha beta gamma delta", true},
      {"alpha beta gamma delta epsilon", "beta gamma delta epsilon", true},
  };
  for (const auto& c : cases) {
    const term_counts counts = count_candidates_of(thrice(c.text));
    EXPECT_EQ(occurrences(counts, c.run), c.counted ? 3u : 0u) << c.text << " / " << c.run;
  }
}

TEST(TermCounts, RunsGoOverLineEndsButNotOverPages) {
  const term_counts counts = count_candidates_of(
      "page\nlayout page\r\nlayout page\nlayout page\n\nlayout page \nlayout page\flayout");
  EXPECT_EQ(occurrences(counts, "page layout"), 3u);  // one LF, or CR LF
}

TEST(TermCounts, FormsOfOneStemAreOneTerm) {
  const term_counts counts =
      count_candidates_of("file names\nfile name\nfiles names\nfile names\nentries entry\n");
  EXPECT_EQ(occurrences(counts, "file name"), 4u);
  EXPECT_EQ(occurrences(counts, "file"), 4u);
  EXPECT_EQ(occurrences(counts, "entry"), 2u);
  // Distinct words: file, files, names, name, entries, entry.
  EXPECT_EQ(distinct_counted_words(counts), 6u);
  EXPECT_EQ(distinct_counted_words(count_candidates_of("the x of y an")), 2u);  // STOPWORD, an
}

TEST(TermCounts, FiguresCountPagesAndLines) {
  const std::string text =
      "Chapter 1: Floats\nfloat here\f"  // a running head on three pages
      "Chapter 1: Floats\n2.1 Float placement\nfloat in text, and Float again\f"
      "Chapter 1: Floats\n\f"
      "See Float, 3pt float\nFloat placement . . . . 2\n";
  const term_counts counts = count_candidates_of(text);
  const term_figures f = figures_of(counts, "float");
  // The running heads are no occurrence: page 3 holds none.
  EXPECT_EQ(f.occurrences, 7u);
  EXPECT_EQ(f.pages, 3u);
  EXPECT_EQ(f.first_page, 0u);
  EXPECT_EQ(f.last_page, 3u);
  EXPECT_EQ(f.furniture, 1u);  // the contents line
  EXPECT_EQ(f.heading, 1u);
  EXPECT_EQ(f.capital_in_prose, 1u);  // "Float again"; "See Float," has no stop word
  EXPECT_EQ(f.capital_at_start, 0u);  // the line "2.1 Float ..." is no sentence start
  EXPECT_EQ(counts.page_count, 4u);
  EXPECT_EQ(figures_of(counts, "pt").digit_cut, 1u);
  // A word of the running heads alone is a word of the text, but no term.
  EXPECT_EQ(occurrences(counts, "chapter"), 0u);
  const term_counts heads = count_candidates_of("Chapter\nab\fChapter\ncd\f");
  EXPECT_EQ(occurrences(heads, "chapter"), 0u);
  EXPECT_EQ(distinct_counted_words(heads), 3u);
}

// Runs are counted from two occurrences on, or from one on a heading line;
// a run through a running head is none.
TEST(TermCounts, RunsOccurTwiceOrOnAHeadingLine) {
  const term_counts counts = count_candidates_of(
      "2.1 Page layout\nthe page layout here\nthe wick tube\nand the wick tube\n"
      "the lone pair here\f");
  EXPECT_EQ(occurrences(counts, "page layout"), 2u);
  EXPECT_EQ(figures_of(counts, "page layout").heading, 1u);
  EXPECT_EQ(occurrences(counts, "wick tube"), 2u);
  EXPECT_EQ(occurrences(counts, "lone pair"), 0u);
  const term_counts heading = count_candidates_of("text first\n3.2 Margin notes\nand more\f");
  EXPECT_EQ(occurrences(heading, "margin notes"), 1u);
  // The runs of outline titles count from one occurrence on: "lone pair"
  // stands in a title, "the wick" and "pair here" do not (a title's
  // punctuation cuts its runs as the text's does).
  const term_counts outlined =
      count_candidates_of("the lone pair here, the wick\f", page_text::kBlockSize,
                          {"3 Lone pairs", "Wick. Tube", "pair here"});
  EXPECT_EQ(occurrences(outlined, "lone pair"), 1u);
  EXPECT_TRUE(figures_of(outlined, "lone pair").in_outline);
  EXPECT_TRUE(is_run_candidate(figures_of(outlined, "lone pair")));
  EXPECT_EQ(occurrences(outlined, "pair here"), 1u);
  EXPECT_EQ(occurrences(outlined, "the wick"), 0u);
}

// Which runs are candidates does not hang on what the filter lets through:
// the same with a filter that has counted nothing, with the text's own, and
// with one that lets every run through (the text counted into it twice). A
// run that ends on a heading line is one from a single occurrence; one that
// goes on from a heading line into the next is not.
TEST(TermCounts, CandidateRunsDoNotHangOnTheFilter) {
  const std::string text =
      "text first\n3.2 Margin notes\nand more\n4.1 Page\nlayout rules\nwick tube\f";
  auto candidate_runs = [&text](int fills) {
    const page_text::testing::test_input input(text);
    run_filter filter(text.size());
    for (int i = 0; i < fills; ++i) {
      EXPECT_EQ(count_runs(input.fd(), filter), page_text::read_status::ok);
      ::lseek(input.fd(), 0, SEEK_SET);
    }
    term_counts counts;
    EXPECT_EQ(count_terms(input.fd(), filter, page_text::byte_spans(), false, counts),
              page_text::read_status::ok);
    std::set<std::string> runs;
    for (std::size_t r = 0; r < counts.runs.size(); ++r) {
      const run_term& run = counts.runs[r];
      if (!is_run_candidate(run.figures)) continue;
      std::string words;
      for (std::uint32_t k = 0; k < run.size; ++k) {
        if (k > 0) words += ' ';
        words += token_of(counts, run.stems[k], (run.first_form >> (2 * k)) & 3u);
      }
      runs.insert(words);
    }
    return runs;
  };
  const std::set<std::string> expected = {"margin notes"};
  EXPECT_EQ(candidate_runs(0), expected);
  EXPECT_EQ(candidate_runs(1), expected);
  EXPECT_EQ(candidate_runs(2), expected);
}

TEST(TermCounts, LastPageWithoutCountedWordsIsNoPage) {
  EXPECT_EQ(count_candidates_of("a b c\fx y\f").page_count, 2u);
  EXPECT_EQ(count_candidates_of("ab\f12 .\n").page_count, 1u);
  EXPECT_EQ(count_candidates_of("").page_count, 0u);
}

// The counts come out the same wherever the blocks of either reading end.
TEST(TermCounts, BlockEndsChangeNothing) {
  const std::string text = thrice("Chapter 1: Floats\n1.1 The table of contents (page layout)") +
                           "\fpage\r\nlayout and the table\tof contents\f";
  const term_counts whole = count_candidates_of(text);
  for (const std::size_t block : {1u, 2u, 3u, 7u, 64u}) {
    const term_counts part = count_candidates_of(text, block);
    for (const char* term : {"table of contents", "page layout", "float", "contents"}) {
      const term_figures a = figures_of(whole, term);
      const term_figures b = figures_of(part, term);
      EXPECT_EQ(a.occurrences, b.occurrences) << block << " " << term;
      EXPECT_EQ(a.pages, b.pages) << block << " " << term;
      EXPECT_EQ(a.furniture, b.furniture) << block << " " << term;
      EXPECT_EQ(a.heading, b.heading) << block << " " << term;
    }
  }
}

}  // namespace
}  // namespace termsift
