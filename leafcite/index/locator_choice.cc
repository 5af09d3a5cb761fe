#include "locator_choice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "key_sort.h"

namespace leafcite {

std::vector<double> locator_weights(const index_entry& entry, const locator_context& context,
                                    const locator_model& model) {
  std::vector<bool> usable;
  // The first pass's log-odds of each usable page and, for the second
  // pass, the sum of its own feature terms: both taken as the rows are made,
  // so that no entry's rows are held.
  const std::size_t n = entry.pages.size();
  std::vector<double> z(n, 0);
  std::vector<double> second_terms(model.second_pass ? n : 0, 0);
  std::vector<std::size_t> order;  // the usable pages, for the second pass
  for_each_locator_block(entry, context, usable, [&](const locator_block& block) {
    std::array<double, kLocatorBlock> sum;
    sum.fill(model.bias);
    if (model.second_pass) {
      // Both sums in one loop, each adding its terms in the order it
      // would alone: the chains of additions of the block's rows run side
      // by side.
      std::array<double, kLocatorBlock> terms{};
      for (std::size_t f = 0; f < kLocatorFeatures; ++f) {
        for (std::size_t r = 0; r < kLocatorBlock; ++r) {
          sum[r] += model.weights[f] * block.features[f][r];
          terms[r] += model.second_weights[f] * block.features[f][r];
        }
      }
      for (std::size_t r = 0; r < block.rows; ++r) {
        second_terms[block.place[r]] = terms[r];
        order.push_back(block.place[r]);
      }
    } else {
      for (std::size_t f = 0; f < kLocatorFeatures; ++f) {
        for (std::size_t r = 0; r < kLocatorBlock; ++r) {
          sum[r] += model.weights[f] * block.features[f][r];
        }
      }
    }
    for (std::size_t r = 0; r < block.rows; ++r) z[block.place[r]] = sum[r];
  });
  if (model.second_pass && !order.empty()) {
    sort_by_descending_value(order, z);
    // Each page's second log-odds in place of its first, which only it reads.
    const double top = z[order.front()];
    for (std::size_t place = 0; place < order.size(); ++place) {
      const std::size_t i = order[place];
      z[i] = model.second_bias + model.below_best * (z[i] - top) +
             model.first_place / static_cast<double>(place + 1) + second_terms[i];
    }
  }
  for (std::size_t i = 0; i < n; ++i) z[i] = usable[i] ? 1 / (1 + std::exp(-z[i])) : 0;
  return z;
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
  if (model.earliest > 0 && weights[best] < model.unsure) {
    const double early = model.earliest * weights[best];
    for (std::size_t i = 0; i < n; ++i) {
      if (weights[i] > 0 && weights[i] >= early) {
        keep[i] = true;
        break;
      }
    }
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

namespace {

page_text::term_typography styled_words(const page_text::document_typography* typography,
                                        const page_text::word_rules& rules) {
  if (typography == nullptr) return {};
  return {*typography, rules};
}

}  // namespace

locator_chooser::locator_chooser(const index_scan_result& result,
                                 const page_text::document_typography* typography,
                                 const page_text::word_rules& rules, std::uint64_t count,
                                 const page_naming& naming, std::uint64_t range_length)
    : styled_(styled_words(typography, rules)),
      context_{result.page_words, result.page_shapes, styled_.empty() ? nullptr : &styled_},
      model_(styled_.empty() ? kLocatorModel : kLocatorPdfModel),
      count_(count),
      naming_(naming),
      range_length_(range_length) {}

void locator_chooser::operator()(index_entry& entry) const {
  choose_locators(entry, context_, count_, naming_, range_length_, model_);
}

void choose_locators(std::vector<index_entry>& entries, const index_scan_result& result,
                     const page_text::document_typography* typography,
                     const page_text::word_rules& rules, std::uint64_t count,
                     const page_naming& naming, std::uint64_t range_length) {
  const locator_chooser choose(result, typography, rules, count, naming, range_length);
  for (index_entry& entry : entries) choose(entry);
}

}  // namespace leafcite
