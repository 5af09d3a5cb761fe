#include "term_ranking.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "term_features.h"
#include "term_model.h"

namespace termsift {

std::vector<candidate> rank_candidates(const term_counts& counts, std::uint64_t top,
                                       const page_text::term_typography* typography) {
  if (top == 0) return {};
  const term_features features(counts, typography);
  // The model's sum orders the terms as its probability does, without the
  // ties that rounding a probability near 0 or 1 would make.
  struct scored {
    double sum;
    term_ref term;
  };
  constexpr std::size_t kBatch = 64;
  // Only the terms that can be among the best `top` are kept: those
  // scoring at least the top-th sum. The kept ones are cut down to those
  // whenever they grow to twice as many as the last cut left (and `top`),
  // so that millions of terms never take a sum each in memory at once. A
  // cut by the top-th sum of some of the terms drops only terms below the
  // top-th sum of them all, so what is left at the end is the same.
  std::vector<scored> all;
  std::size_t count = 0;
  features.for_each_term([&count](term_ref) { ++count; });
  const std::size_t limit = top < count ? static_cast<std::size_t>(top) : count;
  std::size_t next_cut = 2 * limit;
  auto cut = [&all, limit] {
    if (all.size() <= limit) return;
    std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(limit - 1), all.end(),
                     [](const scored& a, const scored& b) { return a.sum > b.sum; });
    const double at = all[limit - 1].sum;
    std::erase_if(all, [at](const scored& s) { return s.sum < at; });
  };
  all.reserve(std::min(count, next_cut + kBatch));
  // The sums in batches: the features of a batch, then every tree over it.
  std::vector<term_ref> refs;
  refs.reserve(kBatch);
  std::vector<feature_vector> batch(kBatch);
  std::vector<double> sums(kBatch);
  auto score_batch = [&] {
    const std::size_t n = refs.size();
    for (std::size_t i = 0; i < n; ++i) batch[i] = features.of(refs[i]);
    model_sums(kTermModel, std::span<const feature_vector>(batch.data(), n),
               std::span<double>(sums.data(), n));
    for (std::size_t i = 0; i < n; ++i) all.push_back({sums[i], refs[i]});
    refs.clear();
    if (all.size() >= next_cut) {
      cut();
      next_cut = std::max(2 * limit, 2 * all.size());
    }
  };
  features.for_each_term([&](term_ref term) {
    refs.push_back(term);
    if (refs.size() == kBatch) score_batch();
  });
  if (!refs.empty()) score_batch();
  cut();
  std::vector<candidate> terms;
  terms.reserve(all.size());
  for (const scored& s : all) {
    candidate term;
    term.sum = s.sum;
    term.score = 1 / (1 + std::exp(-s.sum));
    term.figures = features.figures(s.term);
    term.size = features.size(s.term);
    for (std::uint32_t k = 0; k < term.size; ++k) {
      term.stems[k] = features.stem_at(s.term, k);
      term.forms[k] = features.form_at(s.term, k);
    }
    term.text = features.text(s.term);
    term.typography = features.typography_of(s.term);
    terms.push_back(std::move(term));
  }
  std::sort(terms.begin(), terms.end(), [](const candidate& a, const candidate& b) {
    if (a.sum != b.sum) return a.sum > b.sum;
    return a.text < b.text;
  });
  if (terms.size() > top) terms.resize(top);
  return terms;
}

void find_spellings(const term_counts& counts, std::vector<candidate>& terms) {
  // Per word of the terms (stem and form): the best spelling with a
  // capital, its count, and the count of all spellings with a capital.
  struct choice {
    std::string_view spelling;
    std::uint64_t count = 0;
    std::uint64_t with_capitals = 0;
  };
  auto word_key = [](std::uint32_t stem, std::uint8_t form) {
    return std::uint64_t{stem} << 2 | form;
  };
  std::unordered_map<std::uint64_t, choice> choices;
  for (const candidate& term : terms) {
    for (std::uint32_t k = 0; k < term.size; ++k) {
      choices.emplace(word_key(term.stems[k], term.forms[k]), choice{});
    }
  }
  for (const auto& [spelling, entry] : counts.spellings) {
    const auto it = choices.find(word_key(entry.stem, entry.form));
    if (it == choices.end()) continue;
    choice& c = it->second;
    c.with_capitals += entry.count;
    if (entry.count > c.count || (entry.count == c.count && spelling < c.spelling)) {
      c.spelling = spelling;
      c.count = entry.count;
    }
  }
  for (candidate& term : terms) {
    term.spelling.clear();
    for (std::uint32_t k = 0; k < term.size; ++k) {
      if (k > 0) term.spelling += ' ';
      const choice& c = choices[word_key(term.stems[k], term.forms[k])];
      const stem_term& word = counts.stem_terms[term.stems[k]];
      const std::uint64_t lower_count = word.forms[term.forms[k]] - c.with_capitals;
      // A spelling with a capital sorts before the lower-case one.
      if (c.count > 0 && c.count >= lower_count) {
        term.spelling += c.spelling;
      } else {
        term.spelling += token_of(counts, term.stems[k], term.forms[k]);
      }
    }
  }
}

}  // namespace termsift
