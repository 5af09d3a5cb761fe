#include "term_model.h"

#include <cmath>

namespace termsift {

void model_sums(const model_table& model, std::span<const feature_vector> features,
                std::span<double> sums) {
  for (std::size_t i = 0; i < features.size(); ++i) {
    sums[i] = model.baseline + (features[i][0] > 1 ? model.run_offset : 0.0);
  }
  // Sixteen walks side by side: each step of one is independent of the
  // others', so the processor overlaps them (sixteen took about 40 % less
  // time than four).
  constexpr std::size_t kWays = 16;
  const std::size_t whole = features.size() - features.size() % kWays;
  for (std::size_t t = 0; t < model.tree_count; ++t) {
    const model_node* tree = model.nodes + model.trees[t].start;
    const std::uint32_t depth = model.trees[t].depth;
    auto step = [tree](const feature_vector& x, std::uint32_t at) {
      const model_node& node = tree[at];
      // Without a branch: the processor cannot guess the way, and a wrong
      // guess costs more than both ways.
      const std::uint32_t right = x[node.feature] <= node.value ? 0u : ~0u;
      return node.left ^ ((node.left ^ node.right) & right);
    };
    for (std::size_t i = 0; i < whole; i += kWays) {
      std::uint32_t at[kWays] = {};
      for (std::uint32_t d = 0; d < depth; ++d) {
        for (std::size_t w = 0; w < kWays; ++w) at[w] = step(features[i + w], at[w]);
      }
      for (std::size_t w = 0; w < kWays; ++w) sums[i + w] += tree[at[w]].value;
    }
    for (std::size_t i = whole; i < features.size(); ++i) {
      std::uint32_t at = 0;
      for (std::uint32_t d = 0; d < depth; ++d) at = step(features[i], at);
      sums[i] += tree[at].value;
    }
  }
}

double model_sum(const model_table& model, const feature_vector& features) {
  double sum = 0;
  model_sums(model, std::span<const feature_vector>(&features, 1), std::span<double>(&sum, 1));
  return sum;
}

double term_probability(const feature_vector& features) {
  return 1 / (1 + std::exp(-model_sum(kTermModel, features)));
}

}  // namespace termsift
