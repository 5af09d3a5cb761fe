#include "keyword_selection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace termsift {

namespace {

// Adds the weighted counts of one page to `target`.
void add_page(const counted_page& page, std::vector<weight_t>& target) {
  for (const page_entry& e : page.entries) target[e.word] += weight_t{page.weight} * e.count;
}

// Appends the ids of the selected words to `chosen` in byte order of the
// words. They are sorted by the words' first eight bytes as a number first,
// so that most comparisons need not look at the words themselves.
void append_in_word_order(const counted_text& text, const std::vector<bool>& selected,
                          std::vector<word_id>& chosen) {
  struct keyed_id {
    std::uint64_t prefix;
    word_id id;
  };
  std::vector<keyed_id> keyed;
  for (word_id id = 0; id < selected.size(); ++id) {
    if (!selected[id]) continue;
    const std::string_view word = page_text::word_text(text.words, id);
    unsigned char bytes[8] = {};
    std::memcpy(bytes, word.data(), word.size() < 8 ? word.size() : 8);
    std::uint64_t prefix = 0;
    for (const unsigned char b : bytes) prefix = (prefix << 8) | b;
    keyed.push_back({prefix, id});
  }
  std::sort(keyed.begin(), keyed.end(), [&text](const keyed_id& a, const keyed_id& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return page_text::word_text(text.words, a.id) < page_text::word_text(text.words, b.id);
  });
  chosen.reserve(chosen.size() + keyed.size());
  for (const keyed_id& k : keyed) chosen.push_back(k.id);
}

}  // namespace

void window_weigher::end_first_window() {
  for (block& b : blocks_) {
    for (word_weights& w : b) w.best = w.window;
  }
  first_window_done_ = true;
}

void window_weigher::hand_over(std::size_t words, std::vector<std::uint64_t>& counts,
                               std::vector<weight_t>& document, std::vector<weight_t>* best) {
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    const std::size_t first = b * kBlockWords;
    const std::size_t end = std::min(words, first + kBlockWords);
    for (std::size_t id = first; id < end; ++id) {
      const word_weights& w = blocks_[b][id - first];
      counts.push_back(w.count);
      document.push_back(w.document);
      if (best != nullptr) best->push_back(w.best);
    }
    block().swap(blocks_[b]);
  }
}

bool window_size_valid(std::int32_t requested, const counted_text& text) {
  return requested >= 1 && static_cast<std::uint64_t>(requested) <= distinct_word_count(text);
}

// The windows are weighed for the size asked for, or for 2 when that is
// below 1, since such a size is replaced by 2. Which size is used is known
// only once the words are counted: a size above the number of distinct words
// is replaced by 2 too. Once the document has as many distinct words as the
// size asked for, the size is final, and the pages that have left the
// window need not be kept. A size of 2 is final either way. A size that
// fails at the end is weighed afterwards from the kept pages.
count_options weighing_options(std::int32_t requested) {
  const std::uint64_t weighed = requested < 1 ? 2 : static_cast<std::uint64_t>(requested);
  return {.window_size = weighed, .final_at_distinct_words = weighed == 2 ? 0 : weighed};
}

bool fill_window(const page_store& pages, std::vector<weight_t>& target, std::uint64_t first_page,
                 std::uint64_t page_count) {
  if (first_page > pages.page_count() || page_count > pages.page_count() - first_page) {
    std::fflush(stdout);
    std::fputs("error: fill_window overrun\n", stderr);
    return true;
  }
  page_reader reader(pages);
  counted_page page;
  while (reader.next(page)) {
    if (page.index >= first_page && page.index - first_page < page_count) add_page(page, target);
  }
  return !reader.failed();
}

// The selected words are those of more than two occurrences whose best
// window passes the share test. When the counting weighed the windows of
// this size already, their best weights are known and the pages are not
// read at all; else the stored pages are replayed into a window weigher,
// read twice at once: the page that enters each window, and the oldest
// page still inside it.
bool choose_keywords(const counted_text& text, std::uint64_t window_size,
                     std::vector<word_id>& chosen) {
  const page_store& pages = text.pages;
  if (window_size == 0 || window_size > pages.page_count()) return true;

  const std::size_t words = text.document_counts.size();
  std::vector<bool> selected(words);
  // The share test first: it fails for most words, and then the count is
  // not needed.
  auto select_by_best = [&](auto&& best) {
    for (word_id id = 0; id < words; ++id) {
      selected[id] =
          passes_share_test(best(id), text.document_weights[id]) && text.document_counts[id] > 2;
    }
  };
  if (text.window_size == window_size) {
    // A page that could not be taken back left the weights incomplete.
    if (pages.take_failed()) return false;
    select_by_best([&text](word_id id) { return text.best_window_weights[id]; });
  } else {
    window_weigher weigher(window_size);
    weigher.cover(words);
    page_reader entering(pages);
    page_reader leaving(pages);
    const auto take_oldest = [&leaving](counted_page& page) { return leaving.next(page); };
    for (counted_page page; entering.next(page);) {
      weigher.enter(page.index, page.weight, page.entries, take_oldest);
    }
    if (entering.failed() || leaving.failed()) return false;
    weigher.finish(pages.page_count());
    select_by_best([&weigher](word_id id) { return weigher[id].best; });
  }
  append_in_word_order(text, selected, chosen);
  return true;
}

// The keywords go into the ordered containers in ascending order, each at
// the end, which costs no search and no string comparison there.
void add_keywords_by_count(const counted_text& text, const std::vector<word_id>& chosen,
                           keywords_by_count& by_count) {
  for (const word_id id : chosen) {
    std::set<std::string>& same_count = by_count[text.document_counts[id]];
    same_count.emplace_hint(same_count.end(), page_text::word_text(text.words, id));
  }
}

void add_keyword_set(const counted_text& text, const std::vector<word_id>& chosen,
                     keyword_set& keywords) {
  for (const word_id id : chosen) {
    keywords.emplace_hint(keywords.end(), page_text::word_text(text.words, id));
  }
}

bool select_keywords(const counted_text& text, std::uint64_t window_size,
                     keywords_by_count& by_count, keyword_set& keywords) {
  std::vector<word_id> chosen;
  if (!choose_keywords(text, window_size, chosen)) return false;
  add_keywords_by_count(text, chosen, by_count);
  add_keyword_set(text, chosen, keywords);
  return true;
}

}  // namespace termsift
