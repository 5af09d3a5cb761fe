// leafcite --locators=N, as its users see it: the bad counts, --index
// taking --locators=5, and what every chosen locator must be whatever the
// fitted model weighs: at most N of them, each a page the term stands on,
// never a contents page when there is another.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "lighthouse_fixture.h"
#include "run_program.h"

namespace {

using cli::run;
using cli::run_result;

const std::string kLeafcite = LEAFCITE_BIN;

// The options that --index stands for, but --locators.
const std::vector<std::string> kIndexSet = {
    "--ranges",         "--skip-running-heads", "--each-keyword", "--stop-at-punctuation",
    "--check-keywords", "--fold-plurals",       "--display-case", "--terms-only",
    "--subentries"};

run_result run_on(std::vector<std::string> options, const std::string& text,
                  const std::string& keywords) {
  const std::string dir = cli::scratch_dir();
  options.push_back(cli::write_file(dir, "text.txt", text));
  options.push_back(cli::write_file(dir, "keywords.txt", keywords));
  return run(kLeafcite, options);
}

// A page text of 40 pages in which the keywords stand on many pages, more
// often on some: a contents page first, then pages of running text.
std::string book() {
  std::string text =
      "Contents\nLantern care . . . . . 2\nWick and tube . . . . . 3\n"
      "Signal lamps . . . . . 9\nBrass . . . . . 20\n\f";
  for (int page = 2; page <= 40; ++page) {
    text += std::to_string(page) + " Lamp room\n";
    for (int line = 0; line < 6; ++line) {
      const int k = page * 7 + line * 3;
      text += k % 5 == 0 ? "The lantern and its wick tube glow.\n" : "Nothing to see here.\n";
      if (k % 11 == 0) text += "A signal lamp in the fog; the lantern again.\n";
      if (page % 9 == 0) text += "Brass, brass and brass polish for the lantern.\n";
    }
    text += "\f";
  }
  return text;
}
const std::string kKeywords = "lantern\nwick\ntube\nsignal\nlamp\nbrass\nwick tube\n";

// The pages of each line of plain output: «heading, 3, 5–7».
std::map<std::string, std::vector<std::vector<int>>> locators_of(const std::string& out) {
  std::map<std::string, std::vector<std::vector<int>>> lines;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    std::size_t comma = line.find(", ");
    auto& locators = lines[line.substr(0, comma)];
    while (comma != std::string::npos) {
      const std::size_t next = line.find(", ", comma + 2);
      const std::string field = line.substr(comma + 2, next - comma - 2);
      const std::size_t dash = field.find("\xE2\x80\x93");
      std::vector<int> pages;
      const int first = std::stoi(field.substr(0, dash));
      const int last = dash == std::string::npos ? first : std::stoi(field.substr(dash + 3));
      for (int p = first; p <= last; ++p) pages.push_back(p);
      locators.push_back(pages);
      comma = next;
    }
  }
  return lines;
}

TEST(Locators, BadCountsPrintTheUsage) {
  for (const std::string value : {"0", "", "x", "-1", "2x", "+3"}) {
    const run_result r = run_on({"--locators=" + value}, "x", "x");
    EXPECT_EQ(r.out, "") << value;
    EXPECT_EQ(r.err, "Error: invalid locator count: " + value + "\n" + fixture::kLeafciteUsage)
        << value;
    EXPECT_EQ(r.status, 1) << value;
  }
  const run_result r = run_on({"--locators"}, "x", "x");
  EXPECT_EQ(r.err, "Error: invalid option: --locators\n" + fixture::kLeafciteUsage);
  EXPECT_EQ(r.status, 1);
}

TEST(Locators, HelpNamesTheOption) {
  const run_result r = run(kLeafcite, {"--help"});
  EXPECT_NE(r.out.find("\n      --locators=N "), std::string::npos);
}

// Does --index stand for its options and --locators=5, which a later
// --locators=N overrides and an earlier one does not?
TEST(Locators, IndexTakesFiveLocators) {
  const std::string text = book();
  auto with = [](std::vector<std::string> options, const std::string& more) {
    options.push_back(more);
    return options;
  };
  const run_result index = run_on({"--index"}, text, kKeywords);
  const run_result five = run_on(with(kIndexSet, "--locators=5"), text, kKeywords);
  EXPECT_EQ(index.out, five.out);
  EXPECT_EQ(index.err, five.err);
  EXPECT_EQ(index.status, 0);
  const run_result one = run_on(with(kIndexSet, "--locators=1"), text, kKeywords);
  EXPECT_NE(one.out, five.out);
  EXPECT_EQ(run_on({"--index", "--locators=1"}, text, kKeywords).out, one.out);
  EXPECT_EQ(run_on({"--locators=1", "--index"}, text, kKeywords).out, five.out);
}

// Whatever the model weighs: at most N locators per entry, a range counting
// as one, each of its pages a page of the entry, in page order, and the
// contents page never cited for an entry that stands on other pages.
TEST(Locators, EveryLocatorIsAPageOfTheTerm) {
  const std::string text = book();
  const std::vector<std::vector<std::string>> option_sets = {
      {}, {"--each-keyword"}, {"--each-keyword", "--ranges=2"}, {"--fold-plurals", "--ranges"}};
  for (const std::vector<std::string>& base : option_sets) {
    const run_result all = run_on(base, text, kKeywords);
    ASSERT_EQ(all.status, 0);
    const auto every = locators_of(all.out);
    for (const int n : {1, 2, 3, 5}) {
      std::vector<std::string> options = base;
      options.push_back("--locators=" + std::to_string(n));
      const run_result chosen = run_on(options, text, kKeywords);
      SCOPED_TRACE(options.back() + " after " + std::to_string(base.size()) + " options");
      ASSERT_EQ(chosen.status, 0);
      EXPECT_EQ(chosen.err, "");
      const auto kept = locators_of(chosen.out);
      // The same entries, each with a locator at least.
      ASSERT_EQ(kept.size(), every.size());
      for (const auto& [heading, locators] : kept) {
        ASSERT_TRUE(every.count(heading)) << heading;
        std::set<int> pages;
        for (const auto& ranges : every.at(heading)) pages.insert(ranges.begin(), ranges.end());
        EXPECT_GE(locators.size(), 1u) << heading;
        EXPECT_LE(locators.size(), static_cast<std::size_t>(n)) << heading;
        int last = 0;
        for (const std::vector<int>& locator : locators) {
          for (const int page : locator) {
            EXPECT_TRUE(pages.count(page)) << heading << " " << page;
            EXPECT_GT(page, last) << heading;
            last = page;
            if (pages.size() > 1) {
              EXPECT_NE(page, 1) << heading << ": the contents page";
            }
          }
        }
      }
    }
  }
}

}  // namespace
