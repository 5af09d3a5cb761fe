#include "locator_features.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <string>

#include "key_sort.h"

namespace leafcite {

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
static_assert(kLarger + 1 == kLocatorFeatures);

constexpr std::uint8_t kTopLinesMax = 3;
constexpr double kGapMax = 50;

// std::log and std::log1p of the small whole numbers that most features
// take (gaps, run lengths, counts), worked out once: the same values as
// the calls, without a call per page.
constexpr std::size_t kLogTable = 256;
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
const log_tables& logs() {
  static const log_tables tables;
  return tables;
}

// std::log(x) for a whole number x from 0 up.
double log_of(double x) {
  return x < static_cast<double>(kLogTable) ? logs().log[static_cast<std::size_t>(x)] : std::log(x);
}

// std::log1p(x) for a whole number x from 0 up.
double log1p_of(double x) {
  return x < static_cast<double>(kLogTable) ? logs().log1p[static_cast<std::size_t>(x)]
                                            : std::log1p(x);
}

// The typographic counts of `heading` on each page of `pages`.
std::vector<page_text::typographic_counts> typography_on(
    const std::string& heading, const std::vector<page_index>& pages,
    const page_text::term_typography& typography) {
  std::vector<std::string_view> tokens;
  for (std::size_t start = 0; start <= heading.size();) {
    const std::size_t blank = std::min(heading.find(' ', start), heading.size());
    tokens.push_back(std::string_view(heading).substr(start, blank - start));
    start = blank + 1;
  }
  std::vector<page_text::typographic_counts> counts(pages.size());
  std::size_t i = 0;
  for (const page_text::page_typographic_counts& page :
       typography.pages(page_text::term_key(tokens))) {
    while (i < pages.size() && pages[i] < page.page) ++i;
    if (i < pages.size() && pages[i] == page.page) counts[i] = page.counts;
  }
  return counts;
}

}  // namespace

bool contents_like(const page_shape& page) {
  return page.leader_lines >= 3 && 3 * std::uint64_t{page.leader_lines} >= page.lines;
}

std::vector<locator_row> locator_features(const index_entry& entry, const locator_context& context,
                                          std::vector<bool>& usable) {
  std::vector<locator_row> rows(entry.pages.size(), locator_row{});
  for_each_locator_row(entry, context, usable,
                       [&rows](std::size_t i, const locator_row& row) { rows[i] = row; });
  return rows;
}

void for_each_locator_row(const index_entry& entry, const locator_context& context,
                          std::vector<bool>& usable,
                          const std::function<void(std::size_t, const locator_row&)>& emit) {
  namespace m = occurrence_mark;
  const std::size_t n = entry.pages.size();
  usable.assign(n, true);
  std::vector<std::size_t> kept;  // the usable pages
  for (std::size_t i = 0; i < n; ++i) {
    const page_index page = entry.pages[i];
    if (page < context.page_shapes.size() && contents_like(context.page_shapes[page])) {
      usable[i] = false;
    } else {
      kept.push_back(i);
    }
  }
  if (kept.empty()) return;

  auto count = [&entry](std::size_t i) { return static_cast<double>(entry.counts[i]); };
  auto words_on = [&context, &entry](std::size_t i) {
    const page_index page = entry.pages[i];
    const std::uint32_t w = page < context.page_words.size() ? context.page_words[page] : 0;
    return static_cast<double>(std::max<std::uint32_t>(w, 1));
  };
  double total = 0;
  double most = 0;
  double density_sum = 0;
  for (const std::size_t i : kept) {
    total += count(i);
    most = std::max(most, count(i));
    density_sum += count(i) / words_on(i);
  }
  const double mean_density = density_sum / static_cast<double>(kept.size());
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
  // sorted with their places, which ascend in `kept`).
  // A density is a positive number or zero, whose bits order as it does:
  // their complement puts the larger density first.
  std::vector<std::pair<std::uint64_t, std::size_t>> by_density;
  by_density.reserve(kept.size());
  for (const std::size_t i : kept) {
    by_density.emplace_back(~std::bit_cast<std::uint64_t>(count(i) / words_on(i)), i);
  }
  stable_sort_by_key(by_density);
  std::vector<double> density_rank(n, 0);
  for (std::size_t r = 0; r < by_density.size(); ++r) {
    density_rank[by_density[r].second] = static_cast<double>(r + 1);
  }
  by_density = {};
  const double log_pages = std::log(static_cast<double>(kept.size()));

  // Places by count, the earlier page first on a tie: a page's place is one
  // more than the pages of larger counts and the earlier ones of its own
  // count, told from a histogram of the counts.
  std::vector<double> rank(n, 0);
  const std::uint32_t largest = static_cast<std::uint32_t>(most);
  if (largest < kept.size() + 1024) {
    std::vector<std::uint32_t> before(std::size_t{largest} + 2, 0);
    for (const std::size_t i : kept) ++before[entry.counts[i]];
    // before[c]: the pages of counts above c.
    std::uint32_t above = 0;
    for (std::size_t c = before.size(); c-- > 0;) {
      const std::uint32_t here = before[c];
      before[c] = above;
      above += here;
    }
    for (const std::size_t i : kept) {
      rank[i] = static_cast<double>(++before[entry.counts[i]]);
    }
  } else {
    std::vector<std::pair<std::uint32_t, std::size_t>> by_count;
    by_count.reserve(kept.size());
    for (const std::size_t i : kept) by_count.emplace_back(entry.counts[i], i);
    std::sort(by_count.begin(), by_count.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (std::size_t r = 0; r < by_count.size(); ++r) {
      rank[by_count[r].second] = static_cast<double>(r + 1);
    }
  }

  // Runs of consecutive pages among the usable ones.
  std::vector<std::size_t> run_length(n, 1);
  std::vector<bool> run_start(n, false);
  for (std::size_t k = 0; k < kept.size();) {
    std::size_t end = k + 1;
    while (end < kept.size() && entry.pages[kept[end]] == entry.pages[kept[end - 1]] + 1) ++end;
    for (std::size_t j = k; j < end; ++j) run_length[kept[j]] = end - k;
    if (end - k >= 2) run_start[kept[k]] = true;
    k = end;
  }

  const std::vector<page_text::typographic_counts> typography =
      context.typography != nullptr ? typography_on(entry.heading, entry.pages, *context.typography)
                                    : std::vector<page_text::typographic_counts>(n);

  bool any_heading = false;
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

  for (std::size_t k = 0; k < kept.size(); ++k) {
    const std::size_t i = kept[k];
    const std::uint8_t marks = entry.marks.empty() ? m::kNone : entry.marks[i];
    const std::uint8_t line_rank = m::line_rank(marks);
    locator_row row{};
    row[kShare] = count(i) / total;
    row[kLogCount] = log1p_of(count(i));
    row[kOfMost] = count(i) / most;
    row[kCountRank] = 1.0 / rank[i];
    row[kDensity] = std::log((count(i) / words_on(i)) / mean_density);
    row[kLogPages] = log_pages;
    row[kRun] = log_of(static_cast<double>(run_length[i]));
    row[kRunStart] = run_start[i] ? 1 : 0;
    row[kHeading] = (marks & m::kHeading) != 0 ? 1 : 0;
    row[kHeadingOnly] = (marks & (m::kHeading | m::kText)) == m::kHeading ? 1 : 0;
    row[kTopLine] = line_rank == 0 ? 1 : 0;
    row[kTopLines] = line_rank < kTopLinesMax ? 1 : 0;
    if (k + 1 < kept.size() && entry.pages[kept[k + 1]] == entry.pages[i] + 1) {
      const std::uint8_t next = entry.marks.empty() ? m::kNone : entry.marks[kept[k + 1]];
      row[kNextTop] = m::line_rank(next) < kTopLinesMax ? 1 : 0;
    }
    row[kFirst] = k == 0 ? 1 : 0;
    row[kFirstText] = i == first_text ? 1 : 0;
    row[kAnyHeading] = any_heading ? 1 : 0;
    row[kSharePages] = row[kShare] * log_pages;
    row[kPosition] =
        kept.size() > 1 ? static_cast<double>(k) / static_cast<double>(kept.size() - 1) : 0;
    row[kWords] = log_words;
    row[kLooseShare] = loose(i) / loose_total;
    row[kLooseLog] = log1p_of(loose(i));
    row[kLooseMost] = loose(i) / loose_most;
    const page_index page = entry.pages[i];
    const double before = k > 0 ? static_cast<double>(page - entry.pages[kept[k - 1]]) : kGapMax;
    const double after =
        k + 1 < kept.size() ? static_cast<double>(entry.pages[kept[k + 1]] - page) : kGapMax;
    row[kGapBefore] = log_of(std::min(before, kGapMax));
    row[kGapAfter] = log_of(std::min(after, kGapMax));
    double neighbours = 0;
    if (before == 1) neighbours += count(kept[k - 1]);
    if (after == 1) neighbours += count(kept[k + 1]);
    row[kNeighbours] = neighbours / total;
    row[kLogTotal] = log_total;
    row[kShareFirst] = row[kShare] * row[kFirst];
    row[kHeadingPages] = row[kHeading] * log_pages;
    row[kDensityRank] = 1.0 / density_rank[i];
    row[kFirstPages] = row[kFirst] * log_pages;
    const page_text::typographic_counts& t = typography[i];
    row[kOutline] = t.outline != 0 ? 1 : 0;
    row[kStyled] = t.mono + t.bold + t.italic != 0 ? 1 : 0;
    row[kLarger] = t.larger != 0 ? 1 : 0;
    emit(i, row);
  }
}

}  // namespace leafcite
