/*
 * Turns one index entry into a row of 33 numbers per page. for_each_locator_block does the work:
 * it sets contents-like pages aside, takes totals, ranks and runs over the pages that remain, then
 * fills blocks of up to eight rows and hands each to a callback. locator_features is a thin
 * collector over it that scatters the blocks into one row per page. Two indices run through the
 * code: i, a page's place in the entry, and k, its place among the usable pages; entry arrays,
 * flags and typography go by i, ranks, densities and runs by k.
 */
#include "locator_features.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <string>

#include "key_sort.h"

namespace leafcite {

// Matched to the enum below by position alone, so a feature is added or moved in both lists at
// once. A name too few would still compile and leave an empty string at the end.
const std::array<std::string_view, kLocatorFeatures> kLocatorFeatureNames = {
    "share",      "log_count",   "of_most",     "count_rank",    "density",      "log_pages",
    "run",        "run_start",   "heading",     "heading_only",  "top_line",     "top_lines",
    "next_top",   "first",       "first_text",  "any_heading",   "share_pages",  "position",
    "words",      "loose_share", "loose_log",   "loose_most",    "gap_before",   "gap_after",
    "neighbours", "log_total",   "share_first", "heading_pages", "density_rank", "first_pages",
    "outline",    "styled",      "larger"};

namespace {

enum feature : std::size_t {
  kShare,
  kLogCount,
  kOfMost,
  kCountRank,
  kDensity,
  kLogPages,
  kRun,
  kRunStart,
  kHeading,
  kHeadingOnly,
  kTopLine,
  kTopLines,
  kNextTop,
  kFirst,
  kFirstText,
  kAnyHeading,
  kSharePages,
  kPosition,
  kWords,
  kLooseShare,
  kLooseLog,
  kLooseMost,
  kGapBefore,
  kGapAfter,
  kNeighbours,
  kLogTotal,
  kShareFirst,
  kHeadingPages,
  kDensityRank,
  kFirstPages,
  kOutline,
  kStyled,
  kLarger,
};
// Catches a feature count that differs from the header's; a change of order passes unnoticed.
static_assert(kLarger + 1 == kLocatorFeatures);

constexpr std::uint8_t kTopLinesMax = 3;
constexpr double kGapMax = 50;

// std::log and std::log1p of the small whole numbers that most features
// take (gaps, run lengths, counts), worked out once: the same values as
// the calls, without a call per page.
constexpr std::size_t kLogTable = 256;
// Slot 0 of log holds minus infinity. Run lengths start at 1, and so do gaps between ascending,
// distinct pages, so neither reads it; log1p of 0 is a plain 0.
struct log_tables {
  std::array<double, kLogTable> log{};
  std::array<double, kLogTable> log1p{};
  log_tables() {
    for (std::size_t k = 0; k < kLogTable; ++k) {
      log[k] = std::log(static_cast<double>(k));
      log1p[k] = std::log1p(static_cast<double>(k));
    }
  }
};
// Built on the first call; the language makes that initialisation happen once even when threads
// race to it.
const log_tables& logs() {
  static const log_tables tables;
  return tables;
}

// The typographic counts of `heading` on each page of `pages`.
std::vector<page_text::typographic_counts> typography_on(
    const std::string& heading, const std::vector<page_index>& pages,
    const page_text::term_typography& typography) {
  std::vector<std::string_view> tokens;
  // Splits at single blanks: "a b" gives "a" and "b", and an empty heading gives one empty token,
  // since the loop also runs at start == size. The tokens are views into `heading`, not copies.
  for (std::size_t start = 0; start <= heading.size();) {
    const std::size_t blank = std::min(heading.find(' ', start), heading.size());
    tokens.push_back(std::string_view(heading).substr(start, blank - start));
    start = blank + 1;
  }
  std::vector<page_text::typographic_counts> counts(pages.size());
  std::size_t i = 0;
  // A merge of two ascending page lists: i only moves forward, so both must be in page order.
  // Pages of the entry that the typography does not list keep their initial counts.
  for (const page_text::page_typographic_counts& page :
       typography.pages(page_text::term_key(tokens))) {
    while (i < pages.size() && pages[i] < page.page) ++i;
    if (i < pages.size() && pages[i] == page.page) counts[i] = page.counts;
  }
  return counts;
}

}  // namespace

bool contents_like(const page_shape& page) {
  // Multiplying in 64 bits avoids both the rounding of a division and a wrapped product. With 10
  // lines, 4 leader lines pass (12 >= 10) and 3 do not (9 < 10).
  return page.leader_lines >= 3 && 3 * std::uint64_t{page.leader_lines} >= page.lines;
}

std::vector<locator_row> locator_features(const index_entry& entry, const locator_context& context,
                                          std::vector<bool>& usable) {
  // Rows start as zeros and are filled only for places that a block names, so a contents-like page
  // keeps an all-zero row; `usable` is what tells it apart.
  std::vector<locator_row> rows(entry.pages.size(), locator_row{});
  for_each_locator_block(entry, context, usable, [&rows](const locator_block& block) {
    for (std::size_t r = 0; r < block.rows; ++r) {
      locator_row& row = rows[block.place[r]];
      for (std::size_t f = 0; f < kLocatorFeatures; ++f) row[f] = block.features[f][r];
    }
  });
  return rows;
}

void for_each_locator_block(const index_entry& entry, const locator_context& context,
                            std::vector<bool>& usable,
                            const std::function<void(const locator_block&)>& emit) {
  namespace m = occurrence_mark;
  const std::size_t n = entry.pages.size();
  usable.assign(n, true);
  // The usable pages, and what the features read of each: its place in
  // the entry, its count and the tokens of its page.
  std::vector<std::size_t> kept;
  kept.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const page_index page = entry.pages[i];
    // A page beyond the end of page_shapes has no shape to judge and counts as usable.
    if (page < context.page_shapes.size() && contents_like(context.page_shapes[page])) {
      usable[i] = false;
    } else {
      kept.push_back(i);
    }
  }
  // With no usable page nothing is emitted, and the divisions and logs below never see a page
  // count of zero.
  if (kept.empty()) return;
  const std::size_t pages = kept.size();

  auto count = [&entry](std::size_t i) { return static_cast<double>(entry.counts[i]); };
  // Each usable page's occurrences per token, the same quotient wherever a
  // feature takes it.
  std::vector<double> density(pages);
  double total = 0;
  double most = 0;
  double density_sum = 0;
  for (std::size_t k = 0; k < pages; ++k) {
    const std::size_t i = kept[k];
    const page_index page = entry.pages[i];
    // A page without a word count, or with a count of 0, is taken as one word, so its density is
    // its count and the division holds.
    const std::uint32_t w = page < context.page_words.size() ? context.page_words[page] : 0;
    const double words = static_cast<double>(std::max<std::uint32_t>(w, 1));
    total += count(i);
    most = std::max(most, count(i));
    density[k] = count(i) / words;
    density_sum += density[k];
  }
  // The mean of the pages' own quotients, not total over all words: densities 0.01 and 0.03 give
  // 0.02 however long the pages are.
  const double mean_density = density_sum / static_cast<double>(pages);
  auto loose = [&entry, &count](std::size_t i) {
    return entry.loose.empty() ? count(i) : static_cast<double>(entry.loose[i]);
  };
  double loose_total = 0;
  double loose_most = 0;
  for (const std::size_t i : kept) {
    loose_total += loose(i);
    loose_most = std::max(loose_most, loose(i));
  }
  // Places by density, the earlier page first on a tie (the pages are
  // sorted with their places among the usable ones, which ascend).
  // A density is a positive number or zero, whose bits order as it does:
  // their complement puts the larger density first. The ranks below are
  // by the place among the usable pages, as are the runs.
  std::vector<double> density_rank(pages, 0);
  {
    std::vector<std::pair<std::uint64_t, std::size_t>> by_density;
    by_density.reserve(pages);
    for (std::size_t k = 0; k < pages; ++k) {
      by_density.emplace_back(~std::bit_cast<std::uint64_t>(density[k]), k);
    }
    // Equal keys must keep their ascending k, which gives the earlier page the better place:
    // densities 0.02, 0.05, 0.02 get places 2, 1, 3.
    stable_sort_by_key(by_density);
    for (std::size_t r = 0; r < pages; ++r) {
      density_rank[by_density[r].second] = static_cast<double>(r + 1);
    }
  }
  const double log_pages = std::log(static_cast<double>(pages));

  // Places by count, the earlier page first on a tie: a page's place is one
  // more than the pages of larger counts and the earlier ones of its own
  // count, told from a histogram of the counts.
  std::vector<double> rank(pages, 0);
  const std::uint32_t largest = static_cast<std::uint32_t>(most);
  // The histogram needs a slot for each value up to the largest count, so it is used only while
  // that stays near the number of pages; one huge count sends the work to the sort, which yields
  // the same places.
  if (largest < pages + 1024) {
    std::vector<std::uint32_t> before(std::size_t{largest} + 2, 0);
    for (const std::size_t i : kept) ++before[entry.counts[i]];
    // before[c]: the pages of counts above c.
    std::uint32_t above = 0;
    for (std::size_t c = before.size(); c-- > 0;) {
      const std::uint32_t here = before[c];
      before[c] = above;
      above += here;
    }
    for (std::size_t k = 0; k < pages; ++k) {
      // The increment comes first, so places start at 1 and the next page of the same count gets
      // the following one. Counts 3, 5, 3 leave before[5] = 0 and before[3] = 1, hence places 2,
      // 1, 3.
      rank[k] = static_cast<double>(++before[entry.counts[kept[k]]]);
    }
  } else {
    std::vector<std::pair<std::uint32_t, std::size_t>> by_count;
    by_count.reserve(pages);
    for (std::size_t k = 0; k < pages; ++k) by_count.emplace_back(entry.counts[kept[k]], k);
    // std::sort does not keep the order of equal elements, so the comparison itself settles ties
    // by k.
    std::sort(by_count.begin(), by_count.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (std::size_t r = 0; r < by_count.size(); ++r) {
      rank[by_count[r].second] = static_cast<double>(r + 1);
    }
  }

  const log_tables& tables = logs();
  // std::log and std::log1p of a whole number from 0 up.
  auto log_whole = [&tables](double x) {
    return x < static_cast<double>(kLogTable) ? tables.log[static_cast<std::size_t>(x)]
                                              : std::log(x);
  };
  auto log1p_whole = [&tables](double x) {
    return x < static_cast<double>(kLogTable) ? tables.log1p[static_cast<std::size_t>(x)]
                                              : std::log1p(x);
  };

  // Runs of consecutive pages among the usable ones: the log of the length
  // of each page's run, and whether it begins one of two pages or more.
  std::vector<double> run_log(pages, 0);
  std::vector<std::uint8_t> run_start(pages, 0);
  // Usable pages 4, 5, 6, 9 give log 3 three times and then log 1 = 0, with run_start set on page
  // 4 alone. A contents-like page splits a run: were 5 left out, 4 and 6 would each stand alone.
  for (std::size_t k = 0; k < pages;) {
    std::size_t end = k + 1;
    while (end < pages && entry.pages[kept[end]] == entry.pages[kept[end - 1]] + 1) ++end;
    const double length = log_whole(static_cast<double>(end - k));
    for (std::size_t j = k; j < end; ++j) run_log[j] = length;
    if (end - k >= 2) run_start[k] = 1;
    k = end;
  }

  const std::vector<page_text::typographic_counts> typography =
      context.typography != nullptr ? typography_on(entry.heading, entry.pages, *context.typography)
                                    : std::vector<page_text::typographic_counts>{};

  bool any_heading = false;
  // n stands for none found: no place equals it, so first_text is then 0 in every row.
  std::size_t first_text = n;
  for (const std::size_t i : kept) {
    const std::uint8_t marks = entry.marks.empty() ? m::kNone : entry.marks[i];
    any_heading = any_heading || (marks & m::kHeading) != 0;
    if (first_text == n && (marks & m::kText) != 0) first_text = i;
  }
  const double heading_words =
      static_cast<double>(std::count(entry.heading.begin(), entry.heading.end(), ' ') + 1);
  const double log_words = std::log(heading_words);
  const double log_total = std::log(total);

  locator_block block{};
  for (std::size_t k0 = 0; k0 < pages; k0 += kLocatorBlock) {
    block.rows = std::min(kLocatorBlock, pages - k0);
    // The block is reused, so a short last block must be cleared or its unused rows would hold the
    // previous block's values. 19 pages make blocks of 8, 8 and 3. `place` is not cleared and
    // means something only below `rows`.
    if (block.rows < kLocatorBlock) block.features = {};
    for (std::size_t r = 0; r < block.rows; ++r) {
      auto& f = block.features;
      const std::size_t k = k0 + r;
      const std::size_t i = kept[k];
      block.place[r] = i;
      const std::uint8_t marks = entry.marks.empty() ? m::kNone : entry.marks[i];
      const std::uint8_t line_rank = m::line_rank(marks);
      const double c = count(i);
      const double share = c / total;
      const double heading = (marks & m::kHeading) != 0 ? 1 : 0;
      const double first = k == 0 ? 1 : 0;
      f[kShare][r] = share;
      f[kLogCount][r] = log1p_whole(c);
      f[kOfMost][r] = c / most;
      f[kCountRank][r] = 1.0 / rank[k];
      // Zero at the mean density, positive above it; a finite value needs a count above zero on
      // the page.
      f[kDensity][r] = std::log(density[k] / mean_density);
      f[kLogPages][r] = log_pages;
      f[kRun][r] = run_log[k];
      f[kRunStart][r] = run_start[k];
      f[kHeading][r] = heading;
      f[kHeadingOnly][r] = (marks & (m::kHeading | m::kText)) == m::kHeading ? 1 : 0;
      f[kTopLine][r] = line_rank == 0 ? 1 : 0;
      f[kTopLines][r] = line_rank < kTopLinesMax ? 1 : 0;
      double next_top = 0;
      // The next usable page counts only if it directly follows in the text; after a gap next_top
      // stays 0.
      if (k + 1 < pages && entry.pages[kept[k + 1]] == entry.pages[i] + 1) {
        const std::uint8_t next = entry.marks.empty() ? m::kNone : entry.marks[kept[k + 1]];
        next_top = m::line_rank(next) < kTopLinesMax ? 1 : 0;
      }
      f[kNextTop][r] = next_top;
      f[kFirst][r] = first;
      f[kFirstText][r] = i == first_text ? 1 : 0;
      f[kAnyHeading][r] = any_heading ? 1 : 0;
      f[kSharePages][r] = share * log_pages;
      // A single page gets 0, which avoids 0 / 0; five pages get 0, 0.25, 0.5, 0.75 and 1.
      f[kPosition][r] = pages > 1 ? static_cast<double>(k) / static_cast<double>(pages - 1) : 0;
      f[kWords][r] = log_words;
      const double l = loose(i);
      f[kLooseShare][r] = l / loose_total;
      f[kLooseLog][r] = log1p_whole(l);
      f[kLooseMost][r] = l / loose_most;
      const page_index page = entry.pages[i];
      // The first page has none before it and takes the cap, the same value as a gap of 50 or
      // more. The subtraction relies on ascending pages.
      const double before = k > 0 ? static_cast<double>(page - entry.pages[kept[k - 1]]) : kGapMax;
      const double after =
          k + 1 < pages ? static_cast<double>(entry.pages[kept[k + 1]] - page) : kGapMax;
      f[kGapBefore][r] = log_whole(std::min(before, kGapMax));
      f[kGapAfter][r] = log_whole(std::min(after, kGapMax));
      double neighbours = 0;
      // A gap of 1 also proves that the neighbour exists, since a missing one reads as 50. With
      // counts 2, 3, 5 on pages 4, 5, 6, page 5 gets (2 + 5) / 10 = 0.7.
      if (before == 1) neighbours += count(kept[k - 1]);
      if (after == 1) neighbours += count(kept[k + 1]);
      f[kNeighbours][r] = neighbours / total;
      f[kLogTotal][r] = log_total;
      f[kShareFirst][r] = share * first;
      f[kHeadingPages][r] = heading * log_pages;
      f[kDensityRank][r] = 1.0 / density_rank[k];
      f[kFirstPages][r] = first * log_pages;
      if (!typography.empty()) {
        // Indexed by i, because typography_on was given all the entry's pages, contents-like ones
        // included.
        const page_text::typographic_counts& t = typography[i];
        f[kOutline][r] = t.outline != 0 ? 1 : 0;
        f[kStyled][r] = t.mono + t.bold + t.italic != 0 ? 1 : 0;
        f[kLarger][r] = t.larger != 0 ? 1 : 0;
      } else {
        f[kOutline][r] = 0;
        f[kStyled][r] = 0;
        f[kLarger][r] = 0;
      }
    }
    // The same object is refilled for the next rows, so `emit` must copy what it wants to keep.
    emit(block);
  }
}

}  // namespace leafcite
