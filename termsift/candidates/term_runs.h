// Building runs, as both readings of the candidate counting do: the words
// as the runs need them, and the last words of the current run. Used by
// run_counting.cc and term_counts.cc only.
#ifndef TERMSIFT_TERM_RUNS_H_
#define TERMSIFT_TERM_RUNS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "line_kinds.h"
#include "page_text.h"
#include "term_counts.h"
#include "term_scan.h"
#include "term_words.h"
#include "word_key.h"

namespace termsift::runs {

using page_text::word_key;

// The stem key of a countable token (see term_counts), in `buffer` or in
// the token, and the token's plural form.
inline std::string_view stem_key(std::string_view token, bool stop, std::string& buffer,
                                 plural_form& form) {
  if (!stop) return s_stem(token, buffer, form);
  form = plural_form::same;
  buffer.assign(1, '\x01');
  buffer += token;
  return buffer;
}

// A countable word while runs are built, or a short token (no stem) that
// ends them.
struct run_word {
  word_key key{};  // of its stem key; key.hash is the stem's hash
  std::uint32_t stem = 0;
  std::uint32_t key_start = 0;  // its stem key in the line's text
  std::uint32_t key_size = 0;
  bool countable = false;
  bool stop = false;
  std::uint8_t form = 0;
  bool digit_cut = false;
  bool capital = false;
  bool sentence_start = false;
  bool single_space = false;
  bool cut_before = false;
  bool cut_after = false;
  bool prose = false;  // its line holds a stop word
  line_kind kind = line_kind::text;
  // The runs that end at this word: bit count - 2 for a run of `count`
  // words, and its hash.
  std::uint8_t runs = 0;
  std::uint8_t passing = 0;  // those of them that the filter lets through
  std::uint64_t run_hashes[kMaxRunWords - 1] = {};
};

// What a run needs of each of its words: a small copy of the run_word.
struct run_link {
  std::uint64_t hash = 0;  // of the stem key
  std::uint32_t stem = 0;
  std::uint8_t form = 0;
  bool stop = false;
  bool digit_cut = false;
  bool capital = false;
  bool sentence_start = false;
  bool prose = false;
  line_kind kind = line_kind::text;
};

inline run_link link_of(const run_word& word) {
  return {word.key.hash(), word.stem,           word.form,  word.stop, word.digit_cut,
          word.capital,    word.sentence_start, word.prose, word.kind};
}

// The last words of the current run, at most kMaxRunWords, the newest last.
struct run_history {
  run_link words[kMaxRunWords];
  std::size_t size = 0;

  void clear() { size = 0; }
  void push(const run_word& word) {
    if (size == kMaxRunWords) {
      std::copy(words + 1, words + kMaxRunWords, words);
      --size;
    }
    words[size++] = link_of(word);
  }
  const run_link* last(std::size_t count) const { return words + size - count; }
  // The hash of the run of the last `count` words.
  std::uint64_t hash_of_last(std::size_t count) const {
    std::uint64_t hashes[kMaxRunWords];
    for (std::size_t i = 0; i < count; ++i) hashes[i] = words[size - count + i].hash;
    return run_hash(hashes, count);
  }
};

// Takes `word` into the run history: a short token ends the run, a word
// that does not continue it begins a new one. Calls `on_run(count)` for
// every run of `count` >= 2 words that ends at `word`, then `on_word()`
// when `word` is countable; a word cut after its last letter ends the run.
template <class OnWord, class OnRun>
void extend_runs(run_history& history, const run_word& word, OnWord on_word, OnRun on_run) {
  if (!word.countable) {
    history.clear();
    return;
  }
  if (!word.single_space || word.cut_before) history.clear();
  history.push(word);
  on_word();
  if (!word.stop) {
    for (std::size_t count = 2; count <= history.size; ++count) {
      if (!history.last(count)->stop) on_run(count);
    }
  }
  if (word.cut_after) history.clear();
}

// A raw word as run_word, its stem key appended to `text`; its stop words
// are those of `rules`.
inline run_word make_run_word(const raw_word& raw, std::string& text, std::string& buffer,
                              const term_rules& rules) {
  run_word word;
  word.digit_cut = raw.digit_cut;
  word.capital = raw.capital;
  word.sentence_start = raw.sentence_start;
  word.single_space = raw.single_space;
  word.cut_before = raw.cut_before;
  word.cut_after = raw.cut_after;
  if (raw.token.size() < 2) return word;
  word.countable = true;
  word.stop = rules.is_stop_word(raw.token);
  plural_form form;
  const std::string_view key = stem_key(raw.token, word.stop, buffer, form);
  word.form = static_cast<std::uint8_t>(form);
  word.key = page_text::key_of(key);
  word.key_start = static_cast<std::uint32_t>(text.size());
  word.key_size = static_cast<std::uint32_t>(key.size());
  text += key;
  return word;
}

}  // namespace termsift::runs

#endif  // TERMSIFT_TERM_RUNS_H_
