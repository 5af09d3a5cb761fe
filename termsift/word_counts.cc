#include "word_counts.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "fd_io.h"
#include "keyword_selection.h"

namespace termsift {

namespace {

// Tokens wait in a short queue before they are counted, so that the hash
// slot of each is fetched from memory while the tokens in front of it are
// counted: a large vocabulary does not fit in the cache, and a look-up that
// waits for memory costs more than the rest of the counting. Tokens are
// counted in the order of the text, so word ids are given out as without
// the queue. A token of up to sixteen bytes is kept in its key, whose two
// heads are its bytes; one of up to kQueuedBytes is copied, since the
// scanner's buffer moves on; longer ones (rare) are counted at once, after
// the queue. A formfeed waits in the queue too (as a token of size 0), so
// that the queue stays full across the end of a page: pages of a few words
// would otherwise lose most of the time it buys.
constexpr std::size_t kQueueLength = 16;
constexpr std::size_t kQueuedBytes = 24;

struct queued_token {
  page_text::word_key key;
  std::uint32_t size;
  char bytes[kQueuedBytes];
};

// Counts the tokens that scan_page_text reports. The entries of the current
// page are collected in `page`; the mark of a word's hash slot is the place
// of its entry there, valid when it is inside `page` and that entry is the
// word's with room left: a word seen on an earlier page fails the second
// test, so nothing is reset per page, and the marks lost each time the
// table grows cost at most one more entry for each word on that page. The stop words
// share one entry, whose place is `stop_entry`. The totals are summed from
// each page's entries as the page ends, by the window weigher, which also
// weighs the windows when that is asked for: the page enters the window
// that ends at it, and the pages that leave the window are taken off the
// front of the store.
struct counting_sink {
  static constexpr bool kEveryWord = false;
  static constexpr bool kCountedTokensOnly = true;

  counted_text& text;
  int copy_fd;
  std::uint64_t window;
  std::uint64_t final_at_distinct_words;
  bool copy_failed = false;
  std::vector<page_entry> page{};
  std::uint32_t stop_entry = 0;
  std::uint64_t page_index = 0;
  std::uint64_t page_weight = 0;
  window_weigher totals{window};
  bool released = false;

  void on_block(const char* data, std::size_t size) {
    if (copy_fd >= 0 && !copy_failed) copy_failed = !page_text::write_all(copy_fd, data, size);
  }

  std::array<queued_token, kQueueLength> queue{};
  std::size_t queue_head = 0;  // the oldest queued token
  std::size_t queued = 0;

  void on_word(std::string_view token) {
    if (token.size() < 2) return;
    const page_text::word_key key = page_text::key_of_padded(token);
    if (token.size() > kQueuedBytes) {
      drain();
      count(text.words.intern(token, key));
      return;
    }
    if (queued == kQueueLength) count_oldest();
    queued_token& q = queue[(queue_head + queued) % kQueueLength];
    q.key = key;
    q.size = static_cast<std::uint32_t>(token.size());
    if (token.size() > 16) std::memcpy(q.bytes, token.data(), token.size());
    ++queued;
    text.words.prefetch(key);
  }

  void count_oldest() {
    queued_token& q = queue[queue_head];
    queue_head = (queue_head + 1) % kQueueLength;
    --queued;
    if (q.size == 0) {
      end_page();
      ++page_index;
      return;
    }
    if (q.size <= 16) q.key.copy_head(q.bytes);
    count(text.words.intern(std::string_view(q.bytes, q.size), q.key));
  }

  void drain() {
    while (queued > 0) count_oldest();
  }

  void count(page_text::marked_word word) {
    word_id id = word.id;
    std::uint32_t* mark = &word.mark;
    if (id < text.first_plain_word) {
      id = kStopWordId;
      mark = &stop_entry;
      ++page_weight;
    }
    const std::uint32_t s = *mark;
    if (s < page.size() && page[s].word == id && page[s].count < kMaxEntryCount) {
      ++page[s].count;
    } else {
      *mark = static_cast<std::uint32_t>(page.size());
      page.push_back({id, 1});
    }
  }

  void on_formfeed() {
    if (queued == kQueueLength) count_oldest();
    queue[(queue_head + queued) % kQueueLength].size = 0;
    ++queued;
  }

  // Ends the current page: adds it to the totals and stores it.
  void end_page() {
    if (page.empty()) return;
    totals.cover(page_text::word_count(text.words));
    totals.enter(page_index, page_weight, page,
                 [this](counted_page& oldest) { return text.pages.take(oldest); });
    text.pages.store(page_index, page_weight, page);
    page.clear();
    page_weight = 0;
    if (window > 0 && !released && distinct_words() >= final_at_distinct_words) {
      text.pages.release_taken();
      released = true;
    }
  }

  std::uint64_t distinct_words() const {
    return (page_text::word_count(text.words) - text.first_plain_word) +
           (totals[kStopWordId].count > 0 ? 1 : 0);
  }
};

}  // namespace

counted_text make_counted_text() {
  return make_counted_text(
      std::vector<std::string>(page_text::kStopWords.begin(), page_text::kStopWords.end()));
}

counted_text make_counted_text(const std::vector<std::string>& stop_words) {
  counted_text text;
  // Seven eighths full is full for linear probing, but nearly every search
  // finds its word, the frequent words (most of a text) tend to come first
  // and so sit in their own slots, as growing places the words again in id
  // order, and a smaller table keeps more of a large vocabulary in the
  // cache: a look-up that misses the cache costs more than a longer probe.
  text.words = page_text::word_table(7);
  page_text::intern_word(text.words, page_text::kStopWordKey);
  for (const std::string& w : stop_words) page_text::intern_word(text.words, w);
  text.first_plain_word = page_text::word_count(text.words);
  text.document_counts.assign(text.first_plain_word, 0);
  text.document_weights.assign(text.first_plain_word, 0);
  return text;
}

void release_selection_data(counted_text& text) {
  text.pages.release();
  std::vector<weight_t>().swap(text.document_weights);
  std::vector<weight_t>().swap(text.best_window_weights);
}

std::uint64_t distinct_word_count(const counted_text& text) {
  return (text.document_counts.size() - text.first_plain_word) +
         (text.document_counts[kStopWordId] > 0 ? 1 : 0);
}

count_result count_page_words(int fd, counted_text& text, const count_options& options) {
  counting_sink sink{.text = text,
                     .copy_fd = options.copy_fd,
                     .window = options.window_size,
                     .final_at_distinct_words = options.final_at_distinct_words};
  sink.totals.cover(page_text::word_count(text.words));
  count_result result;
  result.read =
      options.rules == nullptr
          ? page_text::scan_page_text(fd, sink, options.block_size, options.lead)
          : page_text::scan_page_text(fd, sink, *options.rules, options.block_size, options.lead);
  sink.drain();
  // A last page on which nothing was counted is dropped, so the formfeed
  // that ends the last page does not add an empty page.
  const bool last_counted = !sink.page.empty();
  if (last_counted) sink.end_page();
  text.pages.set_page_count(sink.page_index + (last_counted ? 1 : 0));
  result.copy_failed = sink.copy_failed;
  result.pages_unreadable = text.pages.take_failed();

  // The totals are handed over a block at a time, each let go once copied,
  // so that they and their copies are not held at once (the copies' memory
  // is reserved, not touched, beforehand).
  const std::size_t words = page_text::word_count(text.words);
  const bool weighed = sink.window > 0;
  sink.totals.finish(text.pages.page_count());
  text.document_counts.clear();
  text.document_counts.reserve(words);
  text.document_weights.clear();
  text.document_weights.reserve(words);
  if (weighed) {
    text.window_size = sink.window;
    text.best_window_weights.reserve(words);
  }
  sink.totals.hand_over(words, text.document_counts, text.document_weights,
                        weighed ? &text.best_window_weights : nullptr);
  return result;
}

}  // namespace termsift
