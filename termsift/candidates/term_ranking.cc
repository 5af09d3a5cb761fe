#include "term_ranking.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "term_features.h"
#include "term_model.h"

namespace termsift {

namespace {

// A term and the model's sum for it. The sum orders the terms as the
// probability does, without the ties that rounding a probability near 0 or
// 1 would make.
struct scored {
  double sum;
  term_ref term;
};

// The features whose value is 0 or 1 for many terms of a document, with
// tests in many trees: a model cut down to terms of the same values of
// these (a class) walks about half the steps of the whole one.
constexpr std::string_view kClassFeatures[] = {
    "function_word", "number_word", "two_letters", "ends_ly",       "ends_ed",        "code",
    "stop_inside",   "repeated",    "heading",     "heading_share", "contents_share", "digit_cut",
    "inside_longer", "in_runs",     "capital_mid", "capital_start", "plural_share"};

// A class is cut down once the ranking has met this many terms of it, and
// at most kMostClasses are, to keep their tables small beside the counts.
constexpr std::size_t kClassAfter = 64;
constexpr std::size_t kMostClasses = 256;

// The model cut down to the words and to the runs of one document
// (term_features::box), and to classes of them. The classes' models are
// made as the ranking asks for them.
class document_models {
 public:
  explicit document_models(const term_features& features)
      : words_(kTermModel, features.box(false)), runs_(kTermModel, features.box(true)) {
    for (const std::string_view name : kClassFeatures) {
      const auto at = std::find(kFeatureNames.begin(), kFeatureNames.end(), name);
      if (at != kFeatureNames.end()) {
        class_features_.push_back(static_cast<std::size_t>(at - kFeatureNames.begin()));
      }
    }
  }

  // The model of the words or of the runs.
  const boxed_model& of_kind(bool runs) const { return runs ? runs_ : words_; }

  // The class of `v`, a vector inside of_kind(runs).box(): two bits a
  // class feature (0 for a value other than 0 and 1, 1 for 0, 2 for 1),
  // and whether it is a run's.
  std::uint64_t class_of(bool runs, const feature_vector& v) const {
    std::uint64_t key = runs ? 1 : 0;
    for (const std::size_t f : class_features_) {
      key = key << 2 | (v[f] == 0 ? 1u : v[f] == 1 ? 2u : 0u);
    }
    return key;
  }

  // The model of the class `key`, made at the first call; nullptr when
  // kMostClasses have been made.
  const boxed_model* of_class(std::uint64_t key) {
    const auto found = classes_.find(key);
    if (found != classes_.end()) return found->second.get();
    if (classes_.size() >= kMostClasses) return nullptr;
    const bool runs = (key >> (2 * class_features_.size())) != 0;
    feature_box box = of_kind(runs).box();
    for (std::size_t k = 0; k < class_features_.size(); ++k) {
      const unsigned value = (key >> (2 * (class_features_.size() - 1 - k))) & 3u;
      if (value != 0) box.fix(class_features_[k], value == 1 ? 0.0 : 1.0);
    }
    return classes_.emplace(key, std::make_unique<boxed_model>(kTermModel, box))
        .first->second.get();
  }

 private:
  boxed_model words_;
  boxed_model runs_;
  std::vector<std::size_t> class_features_;
  std::unordered_map<std::uint64_t, std::unique_ptr<boxed_model>> classes_;
};

// Scores the `terms` terms of `features` and keeps those that can be among
// the best `limit` (at most `terms`): those scoring at least the limit-th
// sum. The kept ones are cut down to those whenever they grow to twice as
// many as the last cut left (and `limit`), so that millions of terms never
// take a sum each in memory at once. A cut by the limit-th sum of some of
// the terms drops only terms below the limit-th sum of them all, so what
// is left at the end is the same.
std::vector<scored> score_terms(const term_features& features, document_models& models,
                                std::size_t terms, std::size_t limit) {
  std::vector<scored> all;
  std::size_t next_cut = 2 * limit;
  auto cut = [&all, limit] {
    if (all.size() <= limit) return;
    std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(limit - 1), all.end(),
                     [](const scored& a, const scored& b) { return a.sum > b.sum; });
    const double at = all[limit - 1].sum;
    std::erase_if(all, [at](const scored& s) { return s.sum < at; });
  };
  // The sums in batches: the features of a batch, then every tree over
  // the terms of each model in turn.
  constexpr std::size_t kBatch = 512;
  // A class with fewer terms than this in a batch walks its kind's model
  // with the others of its kind: many walks side by side save more than
  // the class's shorter trees.
  constexpr std::size_t kFewest = 8;
  all.reserve(std::min(terms, next_cut + kBatch));
  std::vector<term_ref> refs;
  refs.reserve(kBatch);
  std::vector<feature_vector> batch(kBatch);
  std::vector<double> sums(kBatch);
  std::vector<double> grouped_sums(kBatch);
  std::vector<const model_table*> table(kBatch);
  std::vector<std::uint32_t> picks(kBatch);
  // The count of terms by class, and the class's model once it has one
  // (or is refused one).
  struct class_use {
    std::size_t terms = 0;
    const boxed_model* model = nullptr;
  };
  std::unordered_map<std::uint64_t, class_use> classes;
  // The class of the term before: the next is often of the same.
  class_use* last = nullptr;
  std::uint64_t last_key = 0;
  struct model_used {
    const model_table* table;
    std::size_t terms;
    bool runs;
  };
  std::vector<model_used> models_used(kBatch);
  auto score_batch = [&] {
    const std::size_t n = refs.size();
    for (std::size_t i = 0; i < n; ++i) {
      batch[i] = features.of(refs[i]);
      const boxed_model& kind = models.of_kind(refs[i].run);
      if (!kind.box().holds(batch[i])) {
        table[i] = &kTermModel;
        continue;
      }
      const std::uint64_t key = models.class_of(refs[i].run, batch[i]);
      if (last == nullptr || key != last_key) {
        last = &classes[key];
        last_key = key;
      }
      if (++last->terms == kClassAfter) last->model = models.of_class(key);
      table[i] = last->model != nullptr ? &last->model->table() : &kind.table();
    }
    // The models of this batch and their terms; a class of few terms here
    // walks its kind's model.
    std::size_t used = 0;
    for (std::size_t i = 0; i < n; ++i) {
      std::size_t u = 0;
      while (u < used && models_used[u].table != table[i]) ++u;
      if (u == used) models_used[used++] = {table[i], 0, refs[i].run};
      ++models_used[u].terms;
    }
    for (std::size_t u = 0; u < used; ++u) {
      const model_used& model = models_used[u];
      if (model.terms >= kFewest || model.table == &kTermModel) continue;
      const model_table* kind = &models.of_kind(model.runs).table();
      if (model.table == kind) continue;
      for (std::size_t i = 0; i < n; ++i) {
        if (table[i] == model.table) table[i] = kind;
      }
    }
    // Each model over its terms.
    for (std::size_t i = 0; i < n; ++i) {
      if (table[i] == nullptr) continue;
      const model_table* model = table[i];
      std::size_t m = 0;
      for (std::size_t j = i; j < n; ++j) {
        if (table[j] != model) continue;
        picks[m++] = static_cast<std::uint32_t>(j);
        table[j] = nullptr;
      }
      model_sums(*model, std::span<const feature_vector>(batch.data(), n),
                 std::span<const std::uint32_t>(picks.data(), m),
                 std::span<double>(grouped_sums.data(), m));
      for (std::size_t k = 0; k < m; ++k) sums[picks[k]] = grouped_sums[k];
    }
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
  return all;
}

}  // namespace

std::vector<candidate> rank_candidates(const term_counts& counts, std::uint64_t top,
                                       const page_text::term_typography* typography) {
  if (top == 0) return {};
  const term_features features(counts, typography);
  document_models models(features);
  std::size_t count = 0;
  features.for_each_term([&count](term_ref) { ++count; });
  const std::size_t limit = top < count ? static_cast<std::size_t>(top) : count;
  const std::vector<scored> all = score_terms(features, models, count, limit);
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
