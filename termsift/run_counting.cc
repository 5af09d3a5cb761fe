// The first reading of the candidate counting: every run into the filter,
// the edge lines of every page into the running heads. The scan and the
// running heads take one thread, the runs and the filter another.
#include <algorithm>
#include <exception>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "batch_queue.h"
#include "term_counts.h"
#include "term_runs.h"
#include "term_scan.h"

namespace termsift {

namespace {

using namespace runs;

bool is_blank_line(std::string_view kept, std::size_t size) {
  if (size > kept.size()) return false;
  return std::all_of(kept.begin(), kept.end(), [](char c) {
    return page_text::is_white_space(static_cast<unsigned char>(c));
  });
}

// A batch of the first reading: tokens with the flags that runs need, and
// the page ends among them.
struct token_batch {
  struct token {
    std::size_t end = 0;  // its bytes end at text[end]
    std::uint8_t flags = 0;
  };
  std::string text;
  std::vector<token> tokens;
  std::vector<std::size_t> page_ends;  // a page ends before tokens[page_ends[i]]

  void clear() {
    text.clear();
    tokens.clear();
    page_ends.clear();
  }
};

enum : std::uint8_t { kCutBefore = 1, kCutAfter = 2, kSingleSpace = 4 };

// Tokens and bytes of a batch before it is handed over.
constexpr std::size_t kBatchTokens = std::size_t{1} << 16;
constexpr std::size_t kBatchBytes = std::size_t{1} << 20;

// The first reading's scan, on a thread of its own: the tokens into
// batches, the edge lines of every page into the running heads.
struct run_counting_sink {
  batch_queue<token_batch>& queue;
  running_heads& heads;
  token_batch* batch = nullptr;
  // The running-head keys of the current page's first two non-empty lines,
  // and the texts of its last two so far (the newest last), whose keys are
  // made when the page ends.
  std::uint64_t first_keys[2] = {};
  std::string last_lines[2] = {};
  std::size_t last_sizes[2] = {};
  std::size_t nonblank_lines = 0;

  bool begin() {
    if (batch == nullptr) {
      batch = queue.take_empty();
      if (batch != nullptr) batch->clear();
    }
    return batch != nullptr;
  }

  void on_word(const raw_word& raw) {
    if (!begin()) return;
    batch->text += raw.token;
    const std::uint8_t flags = static_cast<std::uint8_t>((raw.cut_before ? kCutBefore : 0) |
                                                         (raw.cut_after ? kCutAfter : 0) |
                                                         (raw.single_space ? kSingleSpace : 0));
    batch->tokens.push_back({batch->text.size(), flags});
    // The runs carry on across batches, so a batch may end anywhere.
    if (batch->tokens.size() >= kBatchTokens || batch->text.size() >= kBatchBytes) flush();
  }

  void on_line(std::string_view kept, std::size_t size) {
    if (is_blank_line(kept, size)) return;
    if (nonblank_lines < 2) first_keys[nonblank_lines] = running_head_key(kept, size);
    std::swap(last_lines[0], last_lines[1]);
    last_lines[1].assign(kept.substr(0, std::min<std::size_t>(kept.size(), 101)));
    last_sizes[0] = last_sizes[1];
    last_sizes[1] = size;
    ++nonblank_lines;
  }

  void on_page_end() {
    if (begin()) batch->page_ends.push_back(batch->tokens.size());
    // On a page of fewer than four such lines, some are among the first two
    // and the last two at once; add_page counts each key once.
    std::uint64_t keys[4] = {first_keys[0], first_keys[1], 0, 0};
    for (std::size_t i = 0; i < 2 && i < nonblank_lines; ++i) {
      keys[3 - i] = running_head_key(last_lines[1 - i], last_sizes[1 - i]);
    }
    heads.add_page(keys, 4);
    first_keys[0] = first_keys[1] = 0;
    nonblank_lines = 0;
  }

  // Hands over the batch begun, if any.
  void flush() {
    if (batch == nullptr) return;
    queue.put_full(batch);
    batch = nullptr;
  }
};

// Counts the runs of the batches in `filter`, asking for each counter
// block some runs ahead of its addition.
struct run_adding {
  run_filter& filter;
  const term_rules& rules;
  run_history history{};
  std::string key_text{};
  std::string buffer{};
  std::uint64_t ahead[16] = {};
  std::size_t waiting = 0;

  void add(std::uint64_t hash) {
    filter.prefetch(hash);
    std::uint64_t& slot = ahead[waiting % 16];
    if (waiting >= 16) filter.add(slot);
    slot = hash;
    ++waiting;
  }

  void finish() {
    const std::size_t first = waiting >= 16 ? waiting - 16 : 0;
    for (std::size_t i = first; i < waiting; ++i) filter.add(ahead[i % 16]);
    waiting = 0;
  }

  void count_batch(const token_batch& batch) {
    std::size_t page_end = 0;
    std::size_t start = 0;
    for (std::size_t t = 0; t < batch.tokens.size(); ++t) {
      while (page_end < batch.page_ends.size() && batch.page_ends[page_end] == t) {
        history.clear();
        ++page_end;
      }
      const token_batch::token& token = batch.tokens[t];
      raw_word raw;
      raw.token = std::string_view(batch.text).substr(start, token.end - start);
      start = token.end;
      raw.cut_before = (token.flags & kCutBefore) != 0;
      raw.cut_after = (token.flags & kCutAfter) != 0;
      raw.single_space = (token.flags & kSingleSpace) != 0;
      key_text.clear();
      const run_word word = make_run_word(raw, key_text, buffer, rules);
      extend_runs(
          history, word, [] {}, [&](std::size_t count) { add(history.hash_of_last(count)); });
    }
    for (; page_end < batch.page_ends.size(); ++page_end) history.clear();
  }
};

}  // namespace

page_text::read_status count_runs(int fd, run_filter& filter, running_heads& heads,
                                  std::size_t block_size, const term_rules& rules) {
  batch_queue<token_batch> queue(4);
  page_text::read_status status = page_text::read_status::ok;
  std::exception_ptr scan_failure;
  std::thread scanner([&] {
    try {
      run_counting_sink sink{.queue = queue, .heads = heads};
      status = scan_terms(fd, sink, block_size, rules);
      sink.on_page_end();  // the last page, when no formfeed ends it
      sink.flush();
    } catch (...) {
      scan_failure = std::current_exception();
    }
    queue.finish();
  });
  run_adding adding{.filter = filter, .rules = rules};
  try {
    while (token_batch* batch = queue.take_full()) {
      adding.count_batch(*batch);
      queue.put_empty(batch);
    }
  } catch (...) {
    queue.stop();
    scanner.join();
    throw;
  }
  scanner.join();
  if (scan_failure) std::rethrow_exception(scan_failure);
  adding.finish();
  return status;
}

}  // namespace termsift
