#include "keyword_selection.h"

#include <algorithm>
#include <cstdio>

namespace termsift {

namespace {

// Adds the weighted counts of one page to `target`, or takes them away again.
void add_page(const page_counts& pages, const counted_page& page, std::vector<weight_t>& target) {
  for (const page_entry& e : page_entries(pages, page)) {
    target[e.word] += weight_t{page.weight} * e.count;
  }
}

void remove_page(const page_counts& pages, const counted_page& page,
                 std::vector<weight_t>& target) {
  for (const page_entry& e : page_entries(pages, page)) {
    target[e.word] -= weight_t{page.weight} * e.count;
  }
}

}  // namespace

void fill_window(const page_counts& pages, std::vector<weight_t>& target,
                 std::uint64_t first_page, std::uint64_t page_count) {
  if (first_page > pages.page_count || page_count > pages.page_count - first_page) {
    std::fflush(stdout);
    std::fputs("error: fill_window overrun\n", stderr);
    return;
  }
  for (const counted_page& page : pages.pages) {
    if (page.index >= first_page && page.index - first_page < page_count) {
      add_page(pages, page, target);
    }
  }
}

// Why testing only the words of the page that enters each window suffices:
// let window j select word w, and let q be the last page of window j on
// which w occurs. If q is among the first window_size pages, window 0 holds
// pages j .. q too and so at least the same weight of w: window 0 selects w,
// and all words of window 0 are tested. Otherwise the window that ends at q
// starts at or before j, holds pages j .. q, and so at least the weight of w
// that window j holds; it is tested when q enters it, and selects w.
// Weights are never negative, so both windows pass the share test.
void select_keywords(const counted_text& text, std::uint64_t window_size,
                     keywords_by_count& by_count, keyword_set& keywords) {
  const page_counts& pages = text.pages;
  if (window_size == 0 || window_size > pages.page_count) return;

  const std::size_t words = text.document_counts.size();
  std::vector<weight_t> document_weights(words);
  fill_window(pages, document_weights, 0, pages.page_count);

  std::vector<weight_t> window_weights(words);
  std::vector<bool> selected(words);
  auto test_page = [&](const counted_page& page) {
    for (const page_entry& e : page_entries(pages, page)) {
      if (text.document_counts[e.word] > 2 &&
          passes_share_test(window_weights[e.word], document_weights[e.word])) {
        selected[e.word] = true;
      }
    }
  };

  const std::vector<counted_page>& stored = pages.pages;
  std::size_t next = 0;
  // Window 0: pages 0 .. window_size - 1.
  for (; next < stored.size() && stored[next].index < window_size; ++next) {
    add_page(pages, stored[next], window_weights);
  }
  for (std::size_t i = 0; i < next; ++i) test_page(stored[i]);
  // Every later window that a stored page enters: it ends at that page.
  // Windows whose entering page is empty only lose weight and select nothing new.
  std::size_t oldest = 0;
  for (; next < stored.size(); ++next) {
    const counted_page& entering = stored[next];
    add_page(pages, entering, window_weights);
    while (stored[oldest].index + window_size <= entering.index) {
      remove_page(pages, stored[oldest], window_weights);
      ++oldest;
    }
    test_page(entering);
  }

  // The keywords go into the ordered containers in ascending order, each at
  // the end, which costs no search and no string comparison there.
  std::vector<word_id> chosen;
  for (word_id id = 0; id < words; ++id) {
    if (selected[id]) chosen.push_back(id);
  }
  std::sort(chosen.begin(), chosen.end(), [&text](word_id a, word_id b) {
    return page_text::word_text(text.words, a) < page_text::word_text(text.words, b);
  });
  for (const word_id id : chosen) {
    const std::string word(page_text::word_text(text.words, id));
    std::set<std::string>& same_count = by_count[text.document_counts[id]];
    same_count.insert(same_count.end(), word);
    keywords.insert(keywords.end(), word);
  }
}

}  // namespace termsift
