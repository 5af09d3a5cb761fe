// The first half of the second reading of the candidate counting: the text
// scanned into lines of words with their stem keys, the hashes of their runs
// and the kind of each line, in batches that the counting takes in order
// (term_counts.cc). Used by term_counts.cc only.
#ifndef TERMSIFT_TERM_LINES_H_
#define TERMSIFT_TERM_LINES_H_

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch_queue.h"
#include "line_kinds.h"
#include "run_filter.h"
#include "term_rules.h"
#include "term_runs.h"
#include "term_scan.h"

namespace termsift::runs {

// A line of a batch, or a page end when `page_end`: its words end at
// words[word_end] and its spellings at spellings[spelling_end].
struct line_mark {
  std::size_t word_end = 0;
  std::size_t spelling_end = 0;
  line_kind kind = line_kind::text;
  bool page_end = false;
};

// Lines one after another. A word's key_start is its place in `keys`.
struct line_batch {
  std::vector<run_word> words;
  std::string keys;
  // The spellings with a capital, with the place of their word in `words`.
  std::vector<std::pair<std::string, std::size_t>> spellings;
  std::vector<line_mark> lines;

  void clear() {
    words.clear();
    keys.clear();
    spellings.clear();
    lines.clear();
  }
};

// Words of a batch before a new one is begun at the next line end.
inline constexpr std::size_t kBatchWords = std::size_t{1} << 15;

// Lines of more words than this are counted in pieces, as running text, so
// that a text without line ends needs no more memory than a long line.
inline constexpr std::size_t kLongLine = 4096;

// The sink of scan_terms that fills the batches of `queue`. Once the queue
// has stopped, what follows is dropped.
struct line_making_sink {
  batch_queue<line_batch>& queue;
  const run_filter& filter;
  const term_rules& rules;
  bool keep_spellings;
  line_classifier classifier;
  line_batch* batch = nullptr;
  std::size_t line_start = 0;  // the current line's first word in the batch
  std::string buffer{};
  run_history ahead{};  // the runs as the words come

  static bool has_capital(std::string_view spelling) {
    return std::any_of(spelling.begin(), spelling.end(),
                       [](char c) { return c >= 'A' && c <= 'Z'; });
  }

  bool begin() {
    if (batch == nullptr) {
      batch = queue.take_empty();
      if (batch != nullptr) batch->clear();
      line_start = 0;
    }
    return batch != nullptr;
  }

  void on_word(const raw_word& raw) {
    if (!begin()) return;
    run_word word = make_run_word(raw, batch->keys, buffer, rules);
    if (word.countable && keep_spellings && has_capital(raw.spelling)) {
      batch->spellings.emplace_back(raw.spelling, batch->words.size());
    }
    extend_runs(
        ahead, word, [] {},
        [&](std::size_t count) {
          const std::uint64_t hash = ahead.hash_of_last(count);
          filter.prefetch(hash);
          word.runs = static_cast<std::uint8_t>(word.runs | 1u << (count - 2));
          word.run_hashes[count - 2] = hash;
        });
    batch->words.push_back(word);
    if (batch->words.size() - line_start >= kLongLine) end_line(line_kind::text, false);
  }

  void on_line(std::string_view kept, std::size_t size) {
    const line_kind kind = classifier.classify(kept, size);
    if (begin()) end_line(kind, false);
  }

  void on_page_end() {
    ahead.clear();
    if (begin()) end_line(line_kind::text, true);
  }

  // Ends the current line (or marks a page end), and hands the batch over
  // when it is full.
  void end_line(line_kind kind, bool page_end) {
    batch->lines.push_back({batch->words.size(), batch->spellings.size(), kind, page_end});
    line_start = batch->words.size();
    if (line_start >= kBatchWords) flush();
  }

  // Hands over the batch begun, if any.
  void flush() {
    if (batch == nullptr) return;
    queue.put_full(batch);
    batch = nullptr;
  }
};

}  // namespace termsift::runs

#endif  // TERMSIFT_TERM_LINES_H_
