// --locators=N: the pages an entry cites, chosen by how much each says about
// it. Every page of the entry is weighed by the fitted model
// (locator_model.h); the pages whose probability reaches the model's
// threshold and its share of the weightiest page's are kept, and at least
// the weightiest; with the model's `earliest` share, when the weightiest is
// below the model's `unsure`, the earliest page that reaches that share of
// the weightiest's as well. The kept pages make
// locators as they will be written (locator_ranges.h: a range, or pages of
// one label, are one locator), each weighed as its weightiest page;
// of more than N locators the N weightiest stay (on a tie the earlier
// one), written in page order. Contents-like pages are kept only when the
// entry stands on nothing else, and then the first of them.
#ifndef LEAFCITE_INDEX_LOCATOR_CHOICE_H_
#define LEAFCITE_INDEX_LOCATOR_CHOICE_H_

#include <cstdint>
#include <vector>

#include "index_formats.h"
#include "index_scanner.h"
#include "locator_features.h"
#include "locator_model.h"
#include "locator_ranges.h"

namespace leafcite {

// The probability under `model` that each page of `entry` is a locator of
// its index entry; 0 for a contents-like page.
std::vector<double> locator_weights(const index_entry& entry, const locator_context& context,
                                    const locator_model& model = kLocatorModel);

// Cuts `entry`'s pages (with their counts, marks and loose counts) to at
// most `count` locators, as said above.
void choose_locators(index_entry& entry, const locator_context& context, std::uint64_t count,
                     const page_naming& naming, std::uint64_t range_length,
                     const locator_model& model = kLocatorModel);

// Cuts the pages of entries found by the scan `result` (with page
// evidence) to at most `count` locators, one entry at a time: a PDF where
// some words stand out (`typography`) is weighed by the model of its
// typography, page text and any other PDF by the page-text model.
class locator_chooser {
 public:
  locator_chooser(const index_scan_result& result, const page_text::document_typography* typography,
                  const page_text::word_rules& rules, std::uint64_t count,
                  const page_naming& naming, std::uint64_t range_length);
  locator_chooser(const locator_chooser&) = delete;
  locator_chooser& operator=(const locator_chooser&) = delete;

  void operator()(index_entry& entry) const;

 private:
  page_text::term_typography styled_;  // what `context_` points to
  locator_context context_;
  const locator_model& model_;
  std::uint64_t count_;
  const page_naming& naming_;
  std::uint64_t range_length_;
};

// The same, for every entry of `entries`.
void choose_locators(std::vector<index_entry>& entries, const index_scan_result& result,
                     const page_text::document_typography* typography,
                     const page_text::word_rules& rules, std::uint64_t count,
                     const page_naming& naming, std::uint64_t range_length);

}  // namespace leafcite

#endif  // LEAFCITE_INDEX_LOCATOR_CHOICE_H_
