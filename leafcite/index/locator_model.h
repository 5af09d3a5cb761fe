// The fitted model that weighs a page of an entry as a locator: a logistic
// regression on the features of locator_features.h, and the probability
// from which a page is cited. Its values are in locator_model.cc, which
// bench/fit_locators.py writes; nothing else sets them.
#ifndef LEAFCITE_INDEX_LOCATOR_MODEL_H_
#define LEAFCITE_INDEX_LOCATOR_MODEL_H_

#include <array>

#include "locator_features.h"

namespace leafcite {

struct locator_model {
  std::array<double, kLocatorFeatures> weights;  // in the order of kLocatorFeatureNames
  double bias;
  double threshold;  // a page whose probability reaches it is cited,
  double relative;   // when it also reaches this share of the entry's likeliest page
};

// The model for page text, and the one for a PDF whose typography is read
// (the features marked PDF in locator_features.h).
extern const locator_model kLocatorModel;
extern const locator_model kLocatorPdfModel;

}  // namespace leafcite

#endif  // LEAFCITE_INDEX_LOCATOR_MODEL_H_
