#include "word_counts.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "fd_io.h"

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
  page_text::detail::word_key key;
  std::uint32_t size;
  char bytes[kQueuedBytes];
};

// What the counting keeps of each word while it counts, in one cache line,
// so that the end of a page touches one line for each of its words: the
// word's count and weighted count in the document so far and, for windows
// weighed alongside, its weighted count in the current window and the most
// any window has held.
struct alignas(64) word_totals {
  std::uint64_t count = 0;
  weight_t document = 0;
  weight_t window = 0;
  weight_t best = 0;
};

// The totals of every word by id, in blocks of 2 MiB that never move: the
// table grows a block at a time, without the copy and the second array that
// doubling a vector needs, and it is let go block by block as the totals
// are handed over at the end.
class totals_table {
 public:
  static constexpr std::size_t kBlockShift = 15;  // 32,768 words of 64 bytes
  static constexpr std::size_t kBlockWords = std::size_t{1} << kBlockShift;
  using block = std::vector<word_totals, page_text::large_allocator<word_totals>>;

  word_totals& operator[](word_id id) { return blocks_[id >> kBlockShift][id & (kBlockWords - 1)]; }
  const word_totals& operator[](word_id id) const {
    return blocks_[id >> kBlockShift][id & (kBlockWords - 1)];
  }

  // Makes room for the ids below `words`.
  void cover(std::size_t words) {
    while (blocks_.size() * kBlockWords < words) blocks_.emplace_back(kBlockWords);
  }

  std::vector<block>& blocks() { return blocks_; }

 private:
  std::vector<block> blocks_;
};

// Counts the tokens that scan_page_text reports. The entries of the current
// page are collected in `page`; the mark of a word's hash slot is the place
// of its entry there, valid when it is inside `page` and that entry is the
// word's with room left: a word seen on an earlier page fails the second
// test, so nothing is reset per page, and the marks lost each time the
// table grows cost at most one more entry for each word on that page. The stop words
// share one entry, whose place is `stop_entry`. The totals are summed from
// each page's entries as the page ends, and the page is stored.
//
// Windows weighed alongside: when page p ends, the window of the pages
// p - window + 1 .. p ends with it. The pages that have left it are taken
// off the front of the store and their weight taken away, the page's own
// added, and the best weight of each word on the page brought up to date:
// a window gains weight only in the words of the page that enters it, and
// any window that holds some weight of a word holds no more of it than the
// window that ends at the last page of its on which the word occurs, or
// the first window. The first window, pages 0 .. window - 1, sets the best
// weight of every word.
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
  totals_table totals{};
  counted_page oldest{};  // taken from the store, not yet out of the window
  bool have_oldest = false;
  bool released = false;

  void on_block(const char* data, std::size_t size) {
    if (copy_fd >= 0 && !copy_failed) copy_failed = !page_text::write_all(copy_fd, data, size);
  }

  std::array<queued_token, kQueueLength> queue{};
  std::size_t queue_head = 0;  // the oldest queued token
  std::size_t queued = 0;

  void on_word(std::string_view token) {
    if (token.size() < 2) return;
    const page_text::detail::word_key key = page_text::detail::key_of_padded(token);
    if (token.size() > kQueuedBytes) {
      drain();
      count(page_text::intern_slot(text.words, token, key));
      return;
    }
    if (queued == kQueueLength) count_oldest();
    queued_token& q = queue[(queue_head + queued) % kQueueLength];
    q.key = key;
    q.size = static_cast<std::uint32_t>(token.size());
    if (token.size() > 16) std::memcpy(q.bytes, token.data(), token.size());
    ++queued;
    page_text::prefetch_slot(text.words, key);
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
    if (q.size <= 16) {
      // The heads hold the bytes in memory order, the first byte lowest.
      static_assert(std::endian::native == std::endian::little);
      std::memcpy(q.bytes, &q.key.head, 8);
      std::memcpy(q.bytes + 8, &q.key.head2, 8);
    }
    count(page_text::intern_slot(text.words, std::string_view(q.bytes, q.size), q.key));
  }

  void drain() {
    while (queued > 0) count_oldest();
  }

  void count(page_text::word_slot& slot) {
    word_id id = slot.id_plus_1 - 1;
    std::uint32_t* mark = &slot.mark;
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

  // Ends the current page: adds it to the totals and stores it, and opens
  // the first window when it is the window's last page.
  void end_page() {
    if (!page.empty()) {
      // The totals of a page's words are all asked for first, so that their
      // fetches from memory overlap with each other and with the taking away
      // of the pages that leave the window.
      totals.cover(page_text::word_count(text.words));
      for (const page_entry& e : page) __builtin_prefetch(&totals[e.word], 1);
      if (window > 0 && page_index >= window) {
        leave_window();
        add_page<true>();
      } else {
        add_page<false>();
      }
      text.pages.store(page_index, page_weight, page);
      page.clear();
      page_weight = 0;
      if (window > 0 && !released && distinct_words() >= final_at_distinct_words) {
        text.pages.release_taken();
        released = true;
      }
    }
    if (window > 0 && page_index + 1 == window) {
      for (totals_table::block& block : totals.blocks()) {
        for (word_totals& t : block) t.best = t.window;
      }
    }
  }

  // Adds the page's entries to the totals; with `kWindowOpen`, also brings
  // the best window weights up to date.
  template <bool kWindowOpen>
  void add_page() {
    for (std::size_t i = 0; i < page.size(); ++i) {
      const page_entry e = page[i];
      word_totals& t = totals[e.word];
      const weight_t weight = weight_t{page_weight} * e.count;
      t.count += e.count;
      t.document += weight;
      t.window += weight;
      if constexpr (kWindowOpen) {
        if (t.window > t.best) t.best = t.window;
      }
    }
  }

  // Takes away the weight of the pages that are no longer in the window
  // that ends at the current page.
  void leave_window() {
    for (;;) {
      if (!have_oldest && !(have_oldest = text.pages.take(oldest))) return;
      if (oldest.index + window > page_index) return;
      for (const page_entry& e : oldest.entries) __builtin_prefetch(&totals[e.word], 1);
      for (const page_entry& e : oldest.entries) {
        totals[e.word].window -= weight_t{oldest.weight} * e.count;
      }
      have_oldest = false;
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
  text.words.max_fill_eighths = 7;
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
  result.read = options.rules == nullptr
                    ? page_text::scan_page_text(fd, sink, options.block_size)
                    : page_text::scan_page_text(fd, sink, *options.rules, options.block_size);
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
  text.document_counts.clear();
  text.document_counts.reserve(words);
  text.document_weights.clear();
  text.document_weights.reserve(words);
  if (weighed) {
    text.window_size = sink.window;
    text.best_window_weights.reserve(words);
  }
  std::vector<totals_table::block>& blocks = sink.totals.blocks();
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const std::size_t first = b * totals_table::kBlockWords;
    const std::size_t end = std::min(words, first + totals_table::kBlockWords);
    for (std::size_t id = first; id < end; ++id) {
      const word_totals& t = blocks[b][id - first];
      text.document_counts.push_back(t.count);
      text.document_weights.push_back(t.document);
      if (weighed) text.best_window_weights.push_back(t.best);
    }
    totals_table::block().swap(blocks[b]);
  }
  return result;
}

}  // namespace termsift
