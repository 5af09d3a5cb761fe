// The fitted model that weighs a page of an entry as a locator: a logistic
// regression on the features of locator_features.h, and the probability
// from which a page is cited. Its values are in locator_model.cc, which
// bench/fit_locators.py writes; nothing else sets them.
//
// A model may weigh in two passes: the first gives each page its log-odds
// from the features; the second a page's log-odds from the features again
// and two numbers that set the page among the entry's others by the first
// pass: its log-odds less the largest of the entry's usable pages, and
// 1 / its place when those are ordered by them (ties: the earlier page
// first). An index cites a page for what it holds beside what its
// neighbours in the entry hold, which one pass on a page's own row does
// not see.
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
  // The entry's earliest page whose probability reaches this share of the
  // likeliest page's is cited as well (0: none is added), when the
  // likeliest page's probability is below `unsure`. An index often cites
  // where a term is first discussed, which the likeliest page need not be
  // unless the model is sure of it.
  double earliest = 0;
  double unsure = 1;
  bool second_pass = false;
  std::array<double, kLocatorFeatures> second_weights{};  // of the second pass
  double below_best = 0;   // on the first-pass log-odds less the entry's largest
  double first_place = 0;  // on 1 / the page's place by the first pass
  double second_bias = 0;
};

// The model for page text, and the one for a PDF whose typography is read
// (the features marked PDF in locator_features.h).
extern const locator_model kLocatorModel;
extern const locator_model kLocatorPdfModel;

}  // namespace leafcite

#endif  // LEAFCITE_INDEX_LOCATOR_MODEL_H_
