#include "term_model.h"

#include <algorithm>
#include <cmath>

namespace termsift {

namespace {

// The sums of `count` vectors, `sums[i]` of `vector(i)`.
template <class Vector>
void sums_of(const model_table& model, std::size_t count, Vector vector, double* sums) {
  // Sixteen walks side by side: each step of one is independent of the
  // others', so the processor overlaps them (sixteen took about 40 % less
  // time than four). The sixteen go through every tree in turn.
  constexpr std::size_t kWays = 16;
  auto walk = [&]<std::size_t ways>(std::size_t i, std::size_t lanes) {
    const feature_vector* x[ways];
    double sum[ways];
    for (std::size_t w = 0; w < ways; ++w) {
      x[w] = &vector(i + std::min(w, lanes - 1));
      sum[w] = model.baseline + ((*x[w])[0] > 1 ? model.run_offset : 0.0);
    }
    for (std::size_t t = 0; t < model.tree_count; ++t) {
      const model_node* tree = model.nodes + model.trees[t].start;
      const std::uint32_t depth = model.trees[t].depth;
      std::uint32_t at[ways] = {};
      for (std::uint32_t d = 0; d < depth; ++d) {
        for (std::size_t w = 0; w < ways; ++w) {
          const model_node& node = tree[at[w]];
          // Without a branch: the processor cannot guess the way, and a
          // wrong guess costs more than both ways.
          const std::uint32_t right = (*x[w])[node.feature] <= node.value ? 0u : ~0u;
          at[w] = node.left ^ ((node.left ^ node.right) & right);
        }
      }
      for (std::size_t w = 0; w < ways; ++w) sum[w] += tree[at[w]].value;
    }
    for (std::size_t w = 0; w < lanes; ++w) sums[i + w] = sum[w];
  };
  const std::size_t whole = count - count % kWays;
  for (std::size_t i = 0; i < whole; i += kWays) walk.template operator()<kWays>(i, kWays);
  for (std::size_t i = whole; i < count; i += 4) {
    walk.template operator()<4>(i, std::min<std::size_t>(4, count - i));
  }
}

}  // namespace

void model_sums(const model_table& model, std::span<const feature_vector> features,
                std::span<double> sums) {
  sums_of(
      model, features.size(),
      [features](std::size_t i) -> const feature_vector& { return features[i]; }, sums.data());
}

void model_sums(const model_table& model, std::span<const feature_vector> features,
                std::span<const std::uint32_t> picks, std::span<double> sums) {
  sums_of(
      model, picks.size(),
      [features, picks](std::size_t i) -> const feature_vector& { return features[picks[i]]; },
      sums.data());
}

namespace {

// Copies the part of `tree` under node `at` that vectors of `box` can
// reach to the end of `out`; returns its depth. The copy's nodes are
// numbered from `base` (the tree's first node in `out`).
std::uint32_t copy_reachable(const model_node* tree, std::uint32_t at, const feature_box& box,
                             std::size_t base, std::vector<model_node>& out) {
  for (;;) {
    const model_node& node = tree[at];
    if (node.left == at && node.right == at) break;  // a leaf
    if (box.high[node.feature] <= node.value) {
      at = node.left;
    } else if (box.low[node.feature] > node.value) {
      at = node.right;
    } else {
      break;
    }
  }
  const model_node& node = tree[at];
  const auto self = static_cast<std::uint32_t>(out.size() - base);
  out.push_back(node);
  if (node.left == at && node.right == at) {
    out.back().left = out.back().right = self;
    return 0;
  }
  const auto left = static_cast<std::uint32_t>(out.size() - base);
  const std::uint32_t left_depth = copy_reachable(tree, node.left, box, base, out);
  const auto right = static_cast<std::uint32_t>(out.size() - base);
  const std::uint32_t right_depth = copy_reachable(tree, node.right, box, base, out);
  out[base + self].left = left;
  out[base + self].right = right;
  return 1 + std::max(left_depth, right_depth);
}

}  // namespace

boxed_model::boxed_model(const model_table& model, const feature_box& box)
    : box_(box), table_(model) {
  trees_.reserve(model.tree_count);
  for (std::size_t t = 0; t < model.tree_count; ++t) {
    const std::size_t base = nodes_.size();
    const std::uint32_t depth =
        copy_reachable(model.nodes + model.trees[t].start, 0, box, base, nodes_);
    trees_.push_back({static_cast<std::uint32_t>(base), depth});
  }
  table_.nodes = nodes_.data();
  table_.trees = trees_.data();
}

std::size_t boxed_model::steps() const {
  std::size_t steps = 0;
  for (const model_tree& tree : trees_) steps += tree.depth;
  return steps;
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
