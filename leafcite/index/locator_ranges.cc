#include "locator_ranges.h"

#include <algorithm>

namespace leafcite {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of an arabic numeral that is the whole run of digits at the end
// of its label: no leading zero, at most 18 digits.
std::optional<std::uint64_t> arabic_value(std::string_view label, std::size_t k) {
  const std::string_view numeral = label.substr(k);
  if (numeral.empty() || numeral.size() > 18) return std::nullopt;
  if (k > 0 && is_digit(label[k - 1])) return std::nullopt;
  if (numeral.size() > 1 && numeral[0] == '0') return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : numeral) {
    if (!is_digit(c)) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

int roman_digit(char c) {
  switch (c) {
    case 'i':
      return 1;
    case 'v':
      return 5;
    case 'x':
      return 10;
    case 'l':
      return 50;
    case 'c':
      return 100;
    case 'd':
      return 500;
    case 'm':
      return 1000;
    default:
      return 0;
  }
}

// The value of a roman numeral written as roman_label writes it, in one
// case; the longest such numeral (4888) has 16 letters.
std::optional<std::int32_t> roman_value(std::string_view numeral, bool lower) {
  if (numeral.empty() || numeral.size() > 16) return std::nullopt;
  int value = 0;
  int previous = 0;
  for (std::size_t i = numeral.size(); i-- > 0;) {
    char c = numeral[i];
    if (lower != (c >= 'a' && c <= 'z')) return std::nullopt;
    if (!lower) c = static_cast<char>(c - 'A' + 'a');
    const int d = roman_digit(c);
    if (d == 0) return std::nullopt;
    value += d < previous ? -d : d;
    previous = std::max(previous, d);
  }
  if (value < 1 || value > 4999) return std::nullopt;
  if (roman_label(value, lower) != numeral) return std::nullopt;
  return value;
}

// The value of a letter numeral: one letter of the case, repeated.
std::optional<std::uint64_t> letter_value(std::string_view numeral, bool lower) {
  if (numeral.empty()) return std::nullopt;
  const char c = numeral[0];
  const char low = lower ? 'a' : 'A';
  if (c < low || c > low + 25) return std::nullopt;
  if (numeral.find_first_not_of(c) != std::string_view::npos) return std::nullopt;
  return (numeral.size() - 1) * 26 + static_cast<std::uint64_t>(c - low) + 1;
}

template <class Value>
bool succeeds(const std::optional<Value>& a, const std::optional<Value>& b) {
  return a && b && *b == *a + 1;
}

// A run of locators: items [first, last] of the collapsed list.
struct item {
  std::optional<std::string> label;  // nothing for a page without a label
  page_index first_page = 0;
  page_index last_page = 0;
};

}  // namespace

std::optional<std::string> page_name(const page_naming& naming, page_index page) {
  if (!naming.labels_valid) return std::to_string(page + 1);
  if (page >= naming.label_count) return std::nullopt;
  return page_label(naming.labels, page);
}

std::vector<successor_reading> successor_readings(std::string_view a, std::string_view b) {
  std::vector<successor_reading> readings;
  const std::size_t common = static_cast<std::size_t>(
      std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
  // Arabic: the numerals are the runs of digits at the end.
  {
    std::size_t k = a.size();
    while (k > 0 && is_digit(a[k - 1])) --k;
    if (k <= common && k < a.size() && k < b.size() &&
        succeeds(arabic_value(a, k), arabic_value(b, k))) {
      readings.push_back({k, numeral_style::arabic});
    }
  }
  // Roman: numerals are short, so only the last sixteen splits can hold one.
  const std::size_t shortest = std::min(a.size(), b.size());
  const std::size_t longest = std::max(a.size(), b.size());
  for (std::size_t k = longest > 16 ? longest - 16 : 0; k <= common && k < shortest; ++k) {
    for (const bool lower : {true, false}) {
      if (succeeds(roman_value(a.substr(k), lower), roman_value(b.substr(k), lower))) {
        readings.push_back({k, lower ? numeral_style::lower_roman : numeral_style::upper_roman});
      }
    }
  }
  // Letters: the numerals are runs of one letter each, and successors differ
  // in their letter, so their common prefix ends where they begin.
  if (common < shortest) {
    for (const bool lower : {true, false}) {
      if (succeeds(letter_value(a.substr(common), lower), letter_value(b.substr(common), lower))) {
        readings.push_back(
            {common, lower ? numeral_style::lower_letters : numeral_style::upper_letters});
      }
    }
  }
  return readings;
}

std::vector<locator> make_locators(const std::vector<page_index>& pages, const page_naming& naming,
                                   std::uint64_t range_length) {
  std::vector<locator> out;
  auto single = [&out](const item& it) {
    locator l;
    l.missing = !it.label;
    l.first = it.label.value_or("ERROR");
    l.first_page = it.first_page;
    l.last_page = it.last_page;
    out.push_back(std::move(l));
  };
  if (range_length == 0) {
    for (const page_index page : pages) single({page_name(naming, page), page, page});
    return out;
  }
  if (!naming.labels_valid) {
    // Page numbers: consecutive pages always continue one arabic sequence
    // without a prefix, and no two pages share a number, so a run is a
    // stretch of consecutive pages, found without reading the numbers.
    out.reserve(pages.size());
    for (std::size_t i = 0; i < pages.size();) {
      std::size_t j = i;
      while (j + 1 < pages.size() && pages[j] + 1 == pages[j + 1]) ++j;
      const std::uint64_t count = j - i + 1;
      if (count >= range_length) {
        locator l;
        l.first = std::to_string(pages[i] + 1);
        l.last = std::to_string(pages[j] + 1);
        l.range = true;
        l.first_page = pages[i];
        l.last_page = pages[j];
        l.labels = count;
        out.push_back(std::move(l));
        i = j + 1;
      } else {
        for (; i <= j; ++i) single({std::to_string(pages[i] + 1), pages[i], pages[i]});
      }
    }
    return out;
  }

  // Equal labels on neighbouring locators are taken once.
  std::vector<item> items;
  for (const page_index page : pages) {
    std::optional<std::string> label = page_name(naming, page);
    if (label && !items.empty() && items.back().label == label) {
      items.back().last_page = page;
      continue;
    }
    items.push_back({std::move(label), page, page});
  }

  std::size_t i = 0;
  while (i < items.size()) {
    if (!items[i].label) {
      single(items[i++]);
      continue;
    }
    // Extend the run [i, j] while the next item continues it under a reading
    // that every pair so far shares.
    std::size_t j = i;
    std::vector<successor_reading> shared;
    bool changed_style = false;  // the run ended where the readings changed
    while (j + 1 < items.size() && items[j + 1].label &&
           items[j].last_page + 1 == items[j + 1].first_page) {
      std::vector<successor_reading> next =
          successor_readings(*items[j].label, *items[j + 1].label);
      if (next.empty()) break;
      if (j > i) {
        std::erase_if(next, [&shared](const successor_reading& r) {
          return std::find(shared.begin(), shared.end(), r) == shared.end();
        });
        if (next.empty()) {
          changed_style = true;
          break;
        }
      }
      shared = std::move(next);
      ++j;
    }
    const std::uint64_t count = j - i + 1;
    if (count >= range_length) {
      locator l;
      l.first = *items[i].label;
      l.last = *items[j].label;
      l.range = true;
      l.prefixed = std::none_of(shared.begin(), shared.end(),
                                [](const successor_reading& r) { return r.prefix_length == 0; });
      l.first_page = items[i].first_page;
      l.last_page = items[j].last_page;
      l.labels = count;
      out.push_back(std::move(l));
      i = j + 1;
    } else if (changed_style) {
      // The items before the change stay single; a run may start again at
      // the last of them, under the reading of the next pair.
      while (i < j) single(items[i++]);
    } else {
      while (i <= j) single(items[i++]);
    }
  }
  return out;
}

}  // namespace leafcite
