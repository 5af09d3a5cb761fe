#include "locator_choice.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace leafcite {

std::vector<double> locator_weights(const index_entry& entry, const locator_context& context,
                                    const locator_model& model) {
  std::vector<bool> usable;
  const std::vector<locator_row> rows = locator_features(entry, context, usable);
  const std::size_t n = rows.size();
  std::vector<double> z(n, 0);
  std::vector<std::size_t> order;  // the usable pages
  for (std::size_t i = 0; i < n; ++i) {
    if (!usable[i]) continue;
    z[i] = model.bias;
    for (std::size_t f = 0; f < kLocatorFeatures; ++f) z[i] += model.weights[f] * rows[i][f];
    order.push_back(i);
  }
  if (model.second_pass && !order.empty()) {
    std::stable_sort(order.begin(), order.end(),
                     [&z](std::size_t a, std::size_t b) { return z[a] > z[b]; });
    const double top = z[order.front()];
    std::vector<double> second(n, 0);
    for (std::size_t place = 0; place < order.size(); ++place) {
      const std::size_t i = order[place];
      double s = model.second_bias + model.below_best * (z[i] - top) +
                 model.first_place / static_cast<double>(place + 1);
      for (std::size_t f = 0; f < kLocatorFeatures; ++f) s += model.second_weights[f] * rows[i][f];
      second[i] = s;
    }
    z = std::move(second);
  }
  std::vector<double> weights(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (usable[i]) weights[i] = 1 / (1 + std::exp(-z[i]));
  }
  return weights;
}

void choose_locators(index_entry& entry, const locator_context& context, std::uint64_t count,
                     const page_naming& naming, std::uint64_t range_length,
                     const locator_model& model) {
  const std::size_t n = entry.pages.size();
  if (n == 0) return;
  const std::vector<double> weights = locator_weights(entry, context, model);
  std::vector<bool> keep(n, false);
  // The weightiest page, the earlier on a tie; with no usable page the
  // first.
  std::size_t best = 0;
  for (std::size_t i = 1; i < n; ++i) {
    if (weights[i] > weights[best]) best = i;
  }
  keep[best] = true;
  const double floor = std::max(model.threshold, model.relative * weights[best]);
  for (std::size_t i = 0; i < n; ++i) {
    if (weights[i] > 0 && weights[i] >= floor) keep[i] = true;
  }

  // The locators as they will be written, each weighed as its weightiest
  // page.
  std::vector<page_index> pages;
  std::vector<std::size_t> at;  // of each kept page, its place in the entry
  for (std::size_t i = 0; i < n; ++i) {
    if (!keep[i]) continue;
    pages.push_back(entry.pages[i]);
    at.push_back(i);
  }
  struct weighed {
    std::size_t first;  // in `pages`
    std::size_t end;
    double weight;
  };
  std::vector<weighed> locators;
  std::size_t next = 0;
  for (const locator& l : make_locators(pages, naming, range_length)) {
    weighed w{next, next, 0};
    while (w.end < pages.size() && pages[w.end] <= l.last_page) {
      w.weight = std::max(w.weight, weights[at[w.end]]);
      ++w.end;
    }
    next = w.end;
    locators.push_back(w);
  }
  if (locators.size() > count) {
    std::stable_sort(locators.begin(), locators.end(),
                     [](const weighed& a, const weighed& b) { return a.weight > b.weight; });
    locators.resize(static_cast<std::size_t>(count));
    std::sort(locators.begin(), locators.end(),
              [](const weighed& a, const weighed& b) { return a.first < b.first; });
  }

  index_entry kept{entry.heading, entry.display, {}, {}, {}, {}, entry.parent_words};
  for (const weighed& l : locators) {
    for (std::size_t k = l.first; k < l.end; ++k) {
      const std::size_t i = at[k];
      kept.pages.push_back(entry.pages[i]);
      if (!entry.counts.empty()) kept.counts.push_back(entry.counts[i]);
      if (!entry.marks.empty()) kept.marks.push_back(entry.marks[i]);
      if (!entry.loose.empty()) kept.loose.push_back(entry.loose[i]);
    }
  }
  entry = std::move(kept);
}

void choose_locators(std::vector<index_entry>& entries, const index_scan_result& result,
                     const page_text::document_typography* typography,
                     const page_text::word_rules& rules, std::uint64_t count,
                     const page_naming& naming, std::uint64_t range_length) {
  page_text::term_typography styled;
  if (typography != nullptr) styled = {*typography, rules};
  const bool typographic = !styled.empty();
  const locator_context context{result.page_words, result.page_shapes,
                                typographic ? &styled : nullptr};
  for (index_entry& entry : entries) {
    choose_locators(entry, context, count, naming, range_length,
                    typographic ? kLocatorPdfModel : kLocatorModel);
  }
}

}  // namespace leafcite
