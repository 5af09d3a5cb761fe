#include "outline_pages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// The compared words of a page's styled words: all of them, and the larger
// ones alone.
struct page_words {
  std::vector<std::string> all;
  std::vector<std::string> larger;
};

bool holds_run(const std::vector<std::string>& words, const std::vector<std::string>& run) {
  return std::search(words.begin(), words.end(), run.begin(), run.end()) != words.end();
}

// The first page from `from` to `end` (not included) whose words of the
// kind `larger` hold `title`, or -1.
std::int64_t find_title(const std::vector<page_words>& pages, const std::vector<std::string>& title,
                        bool larger, std::size_t from, std::size_t end) {
  for (std::size_t page = from; page < end; ++page) {
    if (holds_run(larger ? pages[page].larger : pages[page].all, title)) {
      return static_cast<std::int64_t>(page);
    }
  }
  return -1;
}

}  // namespace

void find_outline_pages(document_typography& typography) {
  if (typography.outline.empty()) return;
  std::vector<page_words> pages(typography.pages.size());
  for (std::size_t page = 0; page < pages.size(); ++page) {
    for (const styled_word& word : typography.pages[page]) {
      add_compared_words(word.text, pages[page].all);
      if (word.larger) add_compared_words(word.text, pages[page].larger);
    }
  }
  std::size_t from = 0;
  std::vector<std::string> title;
  for (outline_item& item : typography.outline) {
    item.page = -1;
    title.clear();
    add_compared_words(item.title, title);
    if (title.empty()) continue;
    for (const auto& [start, end] :
         {std::pair{from, pages.size()}, std::pair{std::size_t{0}, from}}) {
      item.page = find_title(pages, title, true, start, end);
      if (item.page < 0) item.page = find_title(pages, title, false, start, end);
      if (item.page >= 0) break;
    }
    if (item.page >= 0) from = static_cast<std::size_t>(item.page);
  }
}

}  // namespace page_text
