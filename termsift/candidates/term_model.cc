#include "term_model.h"

#include <cmath>

namespace termsift {

double model_sum(const model_table& model, const feature_vector& features) {
  double sum = model.baseline;
  for (std::size_t t = 0; t < model.tree_count; ++t) {
    const model_node* tree = model.nodes + model.tree_starts[t];
    const model_node* node = tree;
    while (node->feature >= 0) {
      node = tree + (features[static_cast<std::size_t>(node->feature)] <= node->value ? node->left
                                                                                     : node->right);
    }
    sum += node->value;
  }
  if (features[0] > 1) sum += model.run_offset;
  return sum;
}

double term_probability(const feature_vector& features) {
  return 1 / (1 + std::exp(-model_sum(kTermModel, features)));
}

}  // namespace termsift
