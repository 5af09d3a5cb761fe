#include "term_ranking.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "term_words.h"

namespace termsift {

namespace {

// The weights, chosen on the index bench (bench/README.md) for all its
// books together.
constexpr double kHeadingWeight = 20.0;  // per share of occurrences on heading lines
constexpr double kCapitalWeight = 2.0;   // per share of capitals in running text
constexpr double kFunctionWord = 0.01;   // a function word, or a run that begins or ends in one
constexpr double kNumberWord = 0.1;
constexpr double kTwoLetters = 0.3;
constexpr double kRunWeight = 0.3;         // a run of several words against a single word
constexpr double kRunHeadingWeight = 3.0;  // per run occurrence on a heading line
constexpr double kInsideLonger = 0.01;     // a run that nearly always stands inside a longer one
constexpr double kInsideShare = 0.8;

// The score of a term before what depends on its words.
double evidence(const term_figures& f, std::uint64_t page_count) {
  const double n = static_cast<double>(f.occurrences);
  const double outside = static_cast<double>(f.occurrences - f.furniture);
  if (outside <= 0 || f.pages == 0) return 0;
  const double pages = static_cast<double>(page_count);
  const double holding = static_cast<double>(f.pages);
  double s = f.pages < page_count ? outside * std::log(pages / holding) : 0.0;
  s *= 1 + kHeadingWeight * static_cast<double>(f.heading) / n;
  const double mid_sentence = std::max(1.0, n - static_cast<double>(f.capital_at_start));
  s *= 1 + kCapitalWeight * static_cast<double>(f.capital_in_prose) / mid_sentence;
  s *= 1 - static_cast<double>(f.digit_cut) / n;
  // Residual idf: the pages that occurrences spread at random would hold,
  // against the pages that do hold the term.
  const double expected = pages * (1 - std::exp(-n / pages));
  s *= 1 + std::max(0.0, std::log(expected / holding));
  return s;
}

// A ranked term before its text is made: where it comes from.
struct scored {
  double score = 0;
  std::uint32_t index = 0;  // a stem id, or a run index
  bool run = false;
};

class ranking {
 public:
  explicit ranking(const term_counts& counts) : counts_(counts) { choose_word_forms(); }

  std::vector<candidate> rank(std::uint64_t top) {
    std::vector<scored> all;
    for (std::uint32_t stem = 0; stem < counts_.stem_figures.size(); ++stem) {
      const term_figures& f = counts_.stem_figures[stem];
      if (f.occurrences < 3 || word_forms_[stem] == page_text::kNoWord) continue;
      all.push_back({word_score(stem), stem, false});
    }
    const std::vector<bool> inside = inside_longer_runs();
    for (std::uint32_t r = 0; r < counts_.runs.size(); ++r) {
      if (counts_.runs[r].figures.occurrences < 3) continue;
      all.push_back({run_score(r) * (inside[r] ? kInsideLonger : 1.0), r, true});
    }
    // Only the terms that can be among the best `top` get their text: those
    // scoring at least the top-th score.
    if (all.size() > top) {
      std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(top - 1), all.end(),
                       [](const scored& a, const scored& b) { return a.score > b.score; });
      const double cut = all[top - 1].score;
      std::erase_if(all, [cut](const scored& s) { return s.score < cut; });
    }
    std::vector<candidate> terms;
    terms.reserve(all.size());
    for (const scored& s : all) terms.push_back(make_candidate(s));
    std::sort(terms.begin(), terms.end(), [](const candidate& a, const candidate& b) {
      if (a.score != b.score) return a.score > b.score;
      return a.text < b.text;
    });
    if (terms.size() > top) terms.resize(top);
    return terms;
  }

 private:
  std::string_view token_text(page_text::word_id id) const {
    return page_text::word_text(counts_.tokens, id);
  }

  // The most frequent token of every stem that is not a stop word; on a tie
  // the first in byte order.
  void choose_word_forms() {
    word_forms_.assign(counts_.stem_figures.size(), page_text::kNoWord);
    for (page_text::word_id t = 0; t < counts_.token_counts.size(); ++t) {
      if (counts_.token_is_stop[t] || counts_.token_counts[t] == 0) continue;
      page_text::word_id& best = word_forms_[counts_.stem_of[t]];
      if (best == page_text::kNoWord || counts_.token_counts[t] > counts_.token_counts[best] ||
          (counts_.token_counts[t] == counts_.token_counts[best] &&
           token_text(t) < token_text(best))) {
        best = t;
      }
    }
  }

  double word_score(std::uint32_t stem) const {
    double s = evidence(counts_.stem_figures[stem], counts_.page_count);
    const std::string_view word = token_text(word_forms_[stem]);
    if (is_function_word(word)) s *= kFunctionWord;
    if (is_number_word(word)) s *= kNumberWord;
    if (word.size() == 2) s *= kTwoLetters;
    return s;
  }

  // The most frequent form of run `r`; on a tie the first in byte order of
  // its text.
  const run_form& run_form_of(std::uint32_t r) const {
    const run_term& run = counts_.runs[r];
    const run_form* best = nullptr;
    for (std::uint32_t link = run.first_form; link != 0;) {
      const run_form& form = counts_.run_forms[link - 1];
      if (best == nullptr || form.count > best->count ||
          (form.count == best->count && form_text(form, run.size) < form_text(*best, run.size))) {
        best = &form;
      }
      link = form.next;
    }
    return *best;
  }

  std::string form_text(const run_form& form, std::uint32_t size) const {
    std::string text;
    for (std::uint32_t k = 0; k < size; ++k) {
      if (k > 0) text += ' ';
      text += token_text(form.tokens[k]);
    }
    return text;
  }

  double run_score(std::uint32_t r) const {
    const run_term& run = counts_.runs[r];
    const term_figures& f = run.figures;
    double s = evidence(f, counts_.page_count);
    const std::uint64_t ends = std::min(counts_.stem_figures[run.stems[0]].occurrences,
                                        counts_.stem_figures[run.stems[run.size - 1]].occurrences);
    s *= kRunWeight * std::sqrt(static_cast<double>(f.occurrences) / static_cast<double>(ends));
    s *= 1 + kRunHeadingWeight * static_cast<double>(f.heading);
    const run_form& form = run_form_of(r);
    if (is_function_word(token_text(form.tokens[0])) ||
        is_function_word(token_text(form.tokens[run.size - 1]))) {
      s *= kFunctionWord;
    }
    return s;
  }

  // By run index: whether the run stands, in at least kInsideShare of its
  // occurrences, inside one longer run of three occurrences or more.
  std::vector<bool> inside_longer_runs() const {
    std::vector<bool> inside(counts_.runs.size(), false);
    for (const run_term& run : counts_.runs) {
      if (run.size < 3 || run.figures.occurrences < 3) continue;
      for (std::uint32_t i = 0; i < run.size; ++i) {
        for (std::uint32_t j = i + 2; j <= run.size; ++j) {
          if (j - i == run.size) continue;
          const run_term* part = find_run(counts_, run.stems + i, j - i);
          if (part == nullptr || part->figures.occurrences < 3) continue;
          if (static_cast<double>(run.figures.occurrences) >=
              kInsideShare * static_cast<double>(part->figures.occurrences)) {
            inside[static_cast<std::size_t>(part - counts_.runs.data())] = true;
          }
        }
      }
    }
    return inside;
  }

  candidate make_candidate(const scored& s) const {
    candidate term;
    term.score = s.score;
    if (!s.run) {
      term.figures = counts_.stem_figures[s.index];
      term.size = 1;
      term.form[0] = word_forms_[s.index];
      term.text = token_text(term.form[0]);
      return term;
    }
    const run_term& run = counts_.runs[s.index];
    const run_form& form = run_form_of(s.index);
    term.figures = run.figures;
    term.size = run.size;
    std::copy(form.tokens, form.tokens + run.size, term.form);
    term.text = form_text(form, run.size);
    return term;
  }

  const term_counts& counts_;
  std::vector<page_text::word_id> word_forms_;  // by stem id
};

}  // namespace

std::vector<candidate> rank_candidates(const term_counts& counts, std::uint64_t top) {
  if (top == 0) return {};
  return ranking(counts).rank(top);
}

void find_spellings(const term_counts& counts, std::vector<candidate>& terms) {
  // Per token of the terms: the best spelling with a capital so far, its
  // count, and the count of all spellings with a capital.
  struct choice {
    std::string_view spelling;
    std::uint64_t count = 0;
    std::uint64_t with_capitals = 0;
  };
  std::unordered_map<page_text::word_id, choice> choices;
  for (const candidate& term : terms) {
    for (std::uint32_t k = 0; k < term.size; ++k) choices.emplace(term.form[k], choice{});
  }
  for (const auto& [spelling, entry] : counts.spellings) {
    const auto it = choices.find(entry.first);
    if (it == choices.end()) continue;
    choice& c = it->second;
    c.with_capitals += entry.second;
    if (entry.second > c.count || (entry.second == c.count && spelling < c.spelling)) {
      c.spelling = spelling;
      c.count = entry.second;
    }
  }
  for (candidate& term : terms) {
    term.spelling.clear();
    for (std::uint32_t k = 0; k < term.size; ++k) {
      if (k > 0) term.spelling += ' ';
      const page_text::word_id id = term.form[k];
      const std::string_view lower = page_text::word_text(counts.tokens, id);
      const choice& c = choices[id];
      const std::uint64_t lower_count = counts.token_counts[id] - c.with_capitals;
      // A spelling with a capital sorts before the lower-case one.
      term.spelling += c.count >= lower_count && c.count > 0 ? c.spelling : lower;
    }
  }
}

}  // namespace termsift
