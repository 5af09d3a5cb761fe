#include "outline_pages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "page_text.h"
#include "unicode_rules.h"

namespace page_text {

namespace {

bool is_ascii_alnum(unsigned char c) { return is_letter(c) || (c >= '0' && c <= '9'); }

// The compared form of the raw word `raw`, empty when it holds no letter.
std::string compared_word(std::string_view raw) {
  std::size_t first = 0;
  std::size_t end = raw.size();
  while (first < end && static_cast<unsigned char>(raw[first]) < 0x80 &&
         !is_ascii_alnum(static_cast<unsigned char>(raw[first]))) {
    ++first;
  }
  while (end > first && static_cast<unsigned char>(raw[end - 1]) < 0x80 &&
         !is_ascii_alnum(static_cast<unsigned char>(raw[end - 1]))) {
    --end;
  }
  std::string word(raw.substr(first, end - first));
  bool letter = false;
  bool beyond_ascii = false;
  for (char& c : word) {
    const auto byte = static_cast<unsigned char>(c);
    c = static_cast<char>(to_lower(byte));
    letter = letter || is_letter(byte);
    beyond_ascii = beyond_ascii || byte >= 0x80;
  }
  if (beyond_ascii) {
    word = normalise_text(word);
    letter = true;
  }
  if (!letter) word.clear();
  return word;
}

// Appends the compared words of `text` to `words`.
void add_compared_words(std::string_view text, std::vector<std::string>& words) {
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_white_space(static_cast<unsigned char>(text[at]))) ++at;
    std::size_t end = at;
    while (end < text.size() && !is_white_space(static_cast<unsigned char>(text[end]))) ++end;
    if (end > at) {
      std::string word = compared_word(text.substr(at, end - at));
      if (!word.empty()) words.push_back(std::move(word));
    }
    at = end;
  }
}

// Where each compared word stands: by word, its places (page and position
// in the page's list of compared words), in page order.
struct word_places {
  std::vector<std::vector<std::string>> pages;  // the compared words of each page
  std::unordered_map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> places;

  void add(std::size_t page, std::string_view text) {
    std::vector<std::string>& words = pages[page];
    const std::size_t before = words.size();
    add_compared_words(text, words);
    for (std::size_t i = before; i < words.size(); ++i) places[words[i]].emplace_back(page, i);
  }

  // The pages, in order and each once, where the words of `title` stand
  // one after another.
  std::vector<std::size_t> pages_of(const std::vector<std::string>& title) const {
    std::vector<std::size_t> found;
    const auto first = places.find(title.front());
    if (first == places.end()) return found;
    for (const auto& [page, at] : first->second) {
      if (!found.empty() && found.back() == page) continue;
      const std::vector<std::string>& words = pages[page];
      if (words.size() - at >= title.size() &&
          std::equal(title.begin(), title.end(), words.begin() + static_cast<std::ptrdiff_t>(at))) {
        found.push_back(page);
      }
    }
    return found;
  }
};

}  // namespace

void find_outline_pages(document_typography& typography) {
  std::vector<outline_item>& outline = typography.outline;
  if (outline.empty()) return;
  const std::size_t page_count = typography.pages.size();
  word_places all;
  word_places larger;
  all.pages.resize(page_count);
  larger.pages.resize(page_count);
  for (std::size_t page = 0; page < page_count; ++page) {
    for (const styled_word& word : typography.pages[page]) {
      all.add(page, word.text);
      if (word.larger) larger.add(page, word.text);
    }
  }
  // The pages that hold each item's title: in larger words where there are
  // such pages, else in any styled words.
  std::vector<std::vector<std::size_t>> candidates(outline.size());
  std::vector<std::string> title;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    title.clear();
    add_compared_words(outline[i].title, title);
    if (title.empty()) continue;
    candidates[i] = larger.pages_of(title);
    if (candidates[i].empty()) candidates[i] = all.pages_of(title);
  }
  // A page that holds many titles is a table of contents, no heading.
  std::vector<std::size_t> titles_on_page(page_count);
  for (const std::vector<std::size_t>& pages : candidates) {
    for (const std::size_t page : pages) ++titles_on_page[page];
  }
  for (std::vector<std::size_t>& pages : candidates) {
    std::vector<std::size_t> kept;
    for (const std::size_t page : pages) {
      if (titles_on_page[page] <= kTitlesOnAHeadingPage) kept.push_back(page);
    }
    pages = std::move(kept);
  }

  // The longest chains of items whose pages never go back: for every
  // candidate page, the longest chain that ends there (`before`) and that
  // starts there (`after`), each item taking at most one page.
  std::vector<std::vector<std::size_t>> before(outline.size());
  std::vector<std::vector<std::size_t>> after(outline.size());
  // tails[k]: the least last page of a chain of k + 1 items so far.
  std::vector<std::size_t> tails;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    for (const std::size_t page : candidates[i]) {
      before[i].push_back(static_cast<std::size_t>(
                              std::upper_bound(tails.begin(), tails.end(), page) - tails.begin()) +
                          1);
    }
    for (std::size_t c = 0; c < candidates[i].size(); ++c) {
      const std::size_t length = before[i][c];
      if (length > tails.size()) {
        tails.push_back(candidates[i][c]);
      } else {
        tails[length - 1] = std::min(tails[length - 1], candidates[i][c]);
      }
    }
  }
  // The same from the end, with the pages turned around: tails[k] is then
  // the greatest first page of a chain of k + 1 items.
  tails.clear();
  const auto later = [](std::size_t a, std::size_t b) { return a > b; };
  for (std::size_t i = outline.size(); i-- > 0;) {
    for (const std::size_t page : candidates[i]) {
      after[i].push_back(
          static_cast<std::size_t>(std::upper_bound(tails.begin(), tails.end(), page, later) -
                                   tails.begin()) +
          1);
    }
    for (std::size_t c = 0; c < candidates[i].size(); ++c) {
      const std::size_t length = after[i][c];
      if (length > tails.size()) {
        tails.push_back(candidates[i][c]);
      } else {
        tails[length - 1] = std::max(tails[length - 1], candidates[i][c]);
      }
    }
  }
  std::size_t best = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    for (const std::size_t length : before[i]) best = std::max(best, length);
  }
  // One longest chain, each item on the latest page that still leads to
  // one: a table of contents comes before the headings it lists.
  std::size_t placed = 0;
  std::size_t from = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    outline[i].page = -1;
    for (std::size_t c = candidates[i].size(); c-- > 0;) {
      const std::size_t page = candidates[i][c];
      if (page < from) break;
      if (before[i][c] == placed + 1 && before[i][c] + after[i][c] - 1 == best) {
        outline[i].page = static_cast<std::int64_t>(page);
        break;
      }
    }
    if (outline[i].page >= 0) {
      ++placed;
      from = static_cast<std::size_t>(outline[i].page);
    }
  }
}

}  // namespace page_text
