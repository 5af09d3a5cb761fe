#include "locator_features.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "plural_stem.h"

namespace leafcite {

const std::array<std::string_view, kLocatorFeatures> kLocatorFeatureNames = {
    "share",      "log_count",   "of_most",     "count_rank",    "density",      "log_pages",
    "run",        "run_start",   "heading",     "heading_only",  "top_line",     "top_lines",
    "next_top",   "first",       "first_text",  "any_heading",   "share_pages",  "position",
    "words",      "loose_share", "loose_log",   "loose_most",    "gap_before",   "gap_after",
    "neighbours", "log_total",   "share_first", "heading_pages", "density_rank", "first_pages",
    "outline",    "styled"};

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
};
static_assert(kStyled + 1 == kLocatorFeatures);

constexpr std::uint8_t kTopLinesMax = 3;
constexpr double kGapMax = 50;

bool is_letter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

// The words of `text` as the heading's words are compared with it: raw
// words cut to their first and last letter, ASCII lowered, S-stemmed with
// --fold-plurals.
std::vector<std::string> term_words(std::string_view text, bool fold_plurals) {
  std::vector<std::string> words;
  std::string buffer;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    std::size_t end = i;
    while (end < text.size() && !(text[end] == ' ' || text[end] == '\t' || text[end] == '\n')) {
      ++end;
    }
    std::size_t first = i;
    std::size_t last = end;
    while (first < last && !is_letter(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && !is_letter(static_cast<unsigned char>(text[last - 1]))) --last;
    if (first < last) {
      std::string word(text.substr(first, last - first));
      for (char& c : word) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
      if (fold_plurals) word = std::string(page_text::s_stem(word, buffer));
      words.push_back(std::move(word));
    }
    i = end;
  }
  return words;
}

bool holds_run(const std::vector<std::string>& text, const std::vector<std::string>& term) {
  if (term.empty() || text.size() < term.size()) return false;
  return std::search(text.begin(), text.end(), term.begin(), term.end()) != text.end();
}

// The pages (indexes from 0) whose outline items or styled phrases hold
// `term`, one flag per page of `pages`.
void typography_marks(const std::vector<std::string>& term, const std::vector<page_index>& pages,
                      const page_text::document_typography& typography, bool fold_plurals,
                      std::vector<bool>& outline, std::vector<bool>& styled) {
  for (const page_text::outline_item& item : typography.outline) {
    if (item.page < 0) continue;
    const auto page = static_cast<page_index>(item.page);
    const auto at = std::lower_bound(pages.begin(), pages.end(), page);
    if (at == pages.end() || *at != page) continue;
    if (holds_run(term_words(item.title, fold_plurals), term))
      outline[static_cast<std::size_t>(at - pages.begin())] = true;
  }
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i] >= typography.pages.size()) break;
    const std::vector<page_text::styled_word>& words = typography.pages[pages[i]];
    std::string phrase;
    for (std::size_t w = 0; w <= words.size() && !styled[i]; ++w) {
      const bool go_on = w < words.size() && words[w].continues && !phrase.empty();
      if (!go_on && !phrase.empty()) {
        styled[i] = holds_run(term_words(phrase, fold_plurals), term);
        phrase.clear();
      }
      if (w == words.size()) break;
      if (words[w].style == page_text::font_style::body) continue;
      if (!phrase.empty()) phrase.push_back(' ');
      phrase.append(words[w].text);
    }
  }
}

}  // namespace

bool contents_like(const page_shape& page) {
  return page.leader_lines >= 3 && 3 * std::uint64_t{page.leader_lines} >= page.lines;
}

std::vector<locator_row> locator_features(const index_entry& entry, const locator_context& context,
                                          std::vector<bool>& usable) {
  namespace m = occurrence_mark;
  const std::size_t n = entry.pages.size();
  std::vector<locator_row> rows(n, locator_row{});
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
  if (kept.empty()) return rows;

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
  // Places by density, the earlier page first on a tie.
  std::vector<std::size_t> by_density = kept;
  std::stable_sort(by_density.begin(), by_density.end(), [&](std::size_t a, std::size_t b) {
    return count(a) / words_on(a) > count(b) / words_on(b);
  });
  std::vector<double> density_rank(n, 0);
  for (std::size_t r = 0; r < by_density.size(); ++r) {
    density_rank[by_density[r]] = static_cast<double>(r + 1);
  }
  const double log_pages = std::log(static_cast<double>(kept.size()));

  // Places by count, the earlier page first on a tie.
  std::vector<std::size_t> by_count = kept;
  std::stable_sort(by_count.begin(), by_count.end(), [&entry](std::size_t a, std::size_t b) {
    return entry.counts[a] > entry.counts[b];
  });
  std::vector<double> rank(n, 0);
  for (std::size_t r = 0; r < by_count.size(); ++r) rank[by_count[r]] = static_cast<double>(r + 1);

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

  std::vector<bool> outline(n, false);
  std::vector<bool> styled(n, false);
  if (context.typography != nullptr) {
    typography_marks(term_words(entry.heading, context.fold_plurals), entry.pages,
                     *context.typography, context.fold_plurals, outline, styled);
  }

  bool any_heading = false;
  std::size_t first_text = n;
  for (const std::size_t i : kept) {
    const std::uint8_t marks = entry.marks.empty() ? m::kNone : entry.marks[i];
    any_heading = any_heading || (marks & m::kHeading) != 0;
    if (first_text == n && (marks & m::kText) != 0) first_text = i;
  }
  const double heading_words =
      static_cast<double>(std::count(entry.heading.begin(), entry.heading.end(), ' ') + 1);

  for (std::size_t k = 0; k < kept.size(); ++k) {
    const std::size_t i = kept[k];
    const std::uint8_t marks = entry.marks.empty() ? m::kNone : entry.marks[i];
    const std::uint8_t line_rank = m::line_rank(marks);
    locator_row& row = rows[i];
    row[kShare] = count(i) / total;
    row[kLogCount] = std::log1p(count(i));
    row[kOfMost] = count(i) / most;
    row[kCountRank] = 1.0 / rank[i];
    row[kDensity] = std::log((count(i) / words_on(i)) / mean_density);
    row[kLogPages] = log_pages;
    row[kRun] = std::log(static_cast<double>(run_length[i]));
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
    row[kWords] = std::log(heading_words);
    row[kLooseShare] = loose(i) / loose_total;
    row[kLooseLog] = std::log1p(loose(i));
    row[kLooseMost] = loose(i) / loose_most;
    const page_index page = entry.pages[i];
    const double before = k > 0 ? static_cast<double>(page - entry.pages[kept[k - 1]]) : kGapMax;
    const double after =
        k + 1 < kept.size() ? static_cast<double>(entry.pages[kept[k + 1]] - page) : kGapMax;
    row[kGapBefore] = std::log(std::min(before, kGapMax));
    row[kGapAfter] = std::log(std::min(after, kGapMax));
    double neighbours = 0;
    if (before == 1) neighbours += count(kept[k - 1]);
    if (after == 1) neighbours += count(kept[k + 1]);
    row[kNeighbours] = neighbours / total;
    row[kLogTotal] = std::log(total);
    row[kShareFirst] = row[kShare] * row[kFirst];
    row[kHeadingPages] = row[kHeading] * log_pages;
    row[kDensityRank] = 1.0 / density_rank[i];
    row[kFirstPages] = row[kFirst] * log_pages;
    row[kOutline] = outline[i] ? 1 : 0;
    row[kStyled] = styled[i] ? 1 : 0;
  }
  return rows;
}

}  // namespace leafcite
