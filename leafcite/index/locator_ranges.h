// The locators of one reference line: its pages as labels, and with
// --ranges, runs of pages written as ranges.
//
// A run is a stretch of locators on consecutive physical pages whose labels
// continue one sequence: each is the successor of the one before. Two
// labels are successors when both split into the same prefix and a final
// numeral of one style, and the second numeral is the first plus one:
//
//   arabic         digits, the whole run of digits at the end, without a
//                  leading zero                              9 -> 10, A-2 -> A-3
//   roman          i, v, x, l, c, d, m as roman numerals are written, all
//                  small or all capitals                     iv -> v, XIX -> XX
//   letters        one letter, repeated: a .. z, aa .. zz, aaa ..,
//                  all small or all capitals                 i -> j, z -> aa
//
// A run keeps one prefix and one style: where the pairs read as successors
// only under different styles, the run ends at the change. Equal labels on
// neighbouring locators are taken once (a label equal to the one before also
// continues a run). A run of at least the range length becomes one range;
// shorter ones stay single locators. Pages without a label (ERROR) are never
// merged nor ranged.
#ifndef LEAFCITE_LOCATOR_RANGES_H_
#define LEAFCITE_LOCATOR_RANGES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page_labels.h"
#include "phrase_scanner.h"

namespace leafcite {

// How pages are named: by their labels when labels are in force, by their
// numbers from 1 otherwise.
struct page_naming {
  const page_labels& labels;
  bool labels_valid = false;
  std::uint64_t label_count = 0;  // label_count(labels) when valid
};

// The name of `page`, or nothing when labels are in force and the page has
// none (it is written "ERROR").
std::optional<std::string> page_name(const page_naming& naming, page_index page);

// One locator: a single label, or a range from `first` to `last`.
struct locator {
  std::string first;      // the label ("ERROR" for a page without one)
  std::string last;       // the last label of a range, empty otherwise
  bool range = false;     // a range of at least the range length
  bool prefixed = false;  // a range whose labels carry a prefix
  bool missing = false;   // a page without a label
  page_index first_page = 0;
  page_index last_page = 0;
  std::uint64_t labels = 1;  // distinct labels that it stands for
};

// The locators of `pages` (ascending): one per page when `range_length` is 0,
// runs as described above otherwise.
std::vector<locator> make_locators(const std::vector<page_index>& pages, const page_naming& naming,
                                   std::uint64_t range_length);

// One way in which `b` succeeds `a`: the length of their common prefix and
// the style of their numerals.
enum class numeral_style { arabic, lower_roman, upper_roman, lower_letters, upper_letters };
struct successor_reading {
  std::size_t prefix_length = 0;
  numeral_style style = numeral_style::arabic;
  bool operator==(const successor_reading&) const = default;
};

// Every reading under which `b` is the successor of `a`; empty when there
// is none.
std::vector<successor_reading> successor_readings(std::string_view a, std::string_view b);

}  // namespace leafcite

#endif  // LEAFCITE_LOCATOR_RANGES_H_
