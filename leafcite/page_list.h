// The pages named by --skip-pages, read from the option's value.
//
// A page list, as --skip-pages takes it:
//
//   list   item ("," item)*
//   item   number | number "-" number     (the first not above the second)
//   number ASCII digits, at least 1       (physical pages, counted from 1)
#ifndef LEAFCITE_PAGE_LIST_H_
#define LEAFCITE_PAGE_LIST_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace leafcite {

// An inclusive span of page indexes (counted from 0) or of byte offsets.
struct index_span {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  bool operator==(const index_span&) const = default;
};

// Page indexes as ascending spans that neither overlap nor touch.
using page_set = std::vector<index_span>;

// Reads a page list (see above) into page indexes. Numbers too large for 64
// bits stand for pages beyond any text. Nothing for a list that breaks the
// grammar, the empty list included.
std::optional<page_set> parse_page_list(std::string_view text);

}  // namespace leafcite

#endif  // LEAFCITE_PAGE_LIST_H_
