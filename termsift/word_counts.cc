#include "word_counts.h"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <string_view>

namespace termsift {

namespace {

constexpr std::size_t kChunkEntries = std::size_t{1} << 20;

// Writes all of `data` to `fd`; false when that fails.
bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Counts the tokens that scan_page_text reports. The entries of the current
// page are collected in `page`; `slot[w]` is the place of word w's entry
// there, valid when it is inside `page` and that entry is w's: a word seen
// on an earlier page fails the second test, so nothing is reset per page.
struct counting_sink {
  static constexpr bool kEveryWord = false;

  counted_text& text;
  int copy_fd;
  bool copy_failed = false;
  std::vector<std::uint32_t> slot{};
  std::vector<page_entry> page{};
  std::uint64_t page_index = 0;
  std::uint64_t page_weight = 0;

  void on_block(const char* data, std::size_t size) {
    if (copy_fd >= 0 && !copy_failed) copy_failed = !write_all(copy_fd, data, size);
  }

  void on_word(std::string_view token) {
    if (token.size() < 2) return;
    word_id id = page_text::intern_word(text.words, token);
    if (id == slot.size()) {
      slot.push_back(0);
      text.document_counts.push_back(0);
    }
    if (id < kFirstPlainWord) id = kStopWordId;
    ++text.document_counts[id];
    if (id == kStopWordId) ++page_weight;
    const std::uint32_t s = slot[id];
    if (s < page.size() && page[s].word == id &&
        page[s].count < std::numeric_limits<std::uint32_t>::max()) {
      ++page[s].count;
    } else {
      slot[id] = static_cast<std::uint32_t>(page.size());
      page.push_back({id, 1});
    }
  }

  void on_formfeed() {
    finish_page();
    ++page_index;
  }

  void finish_page() {
    if (page.empty()) return;
    auto& chunks = text.pages.chunks;
    if (chunks.empty() || chunks.back().capacity() - chunks.back().size() < page.size()) {
      chunks.emplace_back().reserve(std::max(kChunkEntries, page.size()));
    }
    std::vector<page_entry>& chunk = chunks.back();
    const std::uint64_t begin = chunk.size();
    chunk.insert(chunk.end(), page.begin(), page.end());
    text.pages.pages.push_back({page_index, page_weight, chunks.size() - 1, begin, chunk.size()});
    page.clear();
    page_weight = 0;
  }
};

}  // namespace

counted_text make_counted_text() {
  counted_text text;
  page_text::intern_word(text.words, page_text::kStopWordKey);
  for (std::string_view w : {"the", "of", "and", "to", "in", "that", "is", "was", "for", "with"}) {
    page_text::intern_word(text.words, w);
  }
  text.document_counts.assign(kFirstPlainWord, 0);
  return text;
}

std::uint64_t distinct_word_count(const counted_text& text) {
  return (text.document_counts.size() - kFirstPlainWord) +
         (text.document_counts[kStopWordId] > 0 ? 1 : 0);
}

count_result count_page_words(int fd, counted_text& text, int copy_fd) {
  counting_sink sink{.text = text, .copy_fd = copy_fd};
  sink.slot.assign(text.document_counts.size(), 0);
  count_result result;
  result.read = page_text::scan_page_text(fd, sink);
  sink.finish_page();
  // A last page on which nothing was counted is dropped, so the formfeed
  // that ends the last page does not add an empty page.
  const auto& pages = text.pages.pages;
  const bool last_counted = !pages.empty() && pages.back().index == sink.page_index;
  text.pages.page_count = sink.page_index + (last_counted ? 1 : 0);
  result.copy_failed = sink.copy_failed;
  return result;
}

}  // namespace termsift
