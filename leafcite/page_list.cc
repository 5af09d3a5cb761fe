#include "page_list.h"

#include <algorithm>
#include <limits>

namespace leafcite {

namespace {

constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();

// A number of the list: digits only, at least one, not 0. A number that does
// not fit 64 bits becomes kHuge, beyond every page; two such numbers compare
// by their digits, so that a span of them is still checked for order.
struct list_number {
  std::uint64_t value = 0;
  std::string_view digits;  // without leading zeros
};

std::optional<list_number> read_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const std::size_t nonzero = text.find_first_not_of('0');
  if (nonzero == std::string_view::npos) return std::nullopt;
  list_number n;
  n.digits = text.substr(nonzero);
  for (const char c : n.digits) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (n.value > (kHuge - digit) / 10) {
      n.value = kHuge;
      break;
    }
    n.value = n.value * 10 + digit;
  }
  return n;
}

bool not_above(const list_number& a, const list_number& b) {
  if (a.digits.size() != b.digits.size()) return a.digits.size() < b.digits.size();
  return a.digits <= b.digits;
}

}  // namespace

std::optional<page_set> parse_page_list(std::string_view text) {
  page_set spans;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const std::size_t dash = item.find('-');
    const auto first = read_number(item.substr(0, dash));
    if (!first) return std::nullopt;
    list_number last = *first;
    if (dash != std::string_view::npos) {
      const auto second = read_number(item.substr(dash + 1));
      if (!second || !not_above(*first, *second)) return std::nullopt;
      last = *second;
    }
    spans.push_back({first->value - 1, last.value == kHuge ? kHuge : last.value - 1});
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  std::sort(spans.begin(), spans.end(),
            [](const index_span& a, const index_span& b) { return a.first < b.first; });
  page_set merged;
  for (const index_span& span : spans) {
    if (!merged.empty() && (merged.back().last == kHuge || span.first <= merged.back().last + 1)) {
      merged.back().last = std::max(merged.back().last, span.last);
    } else {
      merged.push_back(span);
    }
  }
  return merged;
}

}  // namespace leafcite
