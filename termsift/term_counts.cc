#include "term_counts.h"

#include <algorithm>
#include <string_view>

#include "page_text.h"
#include "term_scan.h"
#include "term_words.h"

namespace termsift {

namespace {

constexpr std::uint64_t kStopSalt = 0x5bd1e9955bd1e995ULL;

// Lines of more words than this are counted in pieces, as running text, so
// that a text without line ends needs no more memory than a long line.
constexpr std::size_t kLongLine = 4096;

std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 31;
  h *= 0x7fb5d329728ea185ULL;
  h ^= h >> 27;
  h *= 0x81dadef4bc2dd44dULL;
  return h ^ (h >> 33);
}

// A countable word while runs are built: what the runs that end at a later
// word need of it.
struct run_word {
  std::uint64_t stem_hash = 0;
  std::uint32_t stem = 0;
  page_text::word_id token = page_text::kNoWord;
  bool stop = false;
  bool digit_cut = false;
  bool capital = false;
  bool sentence_start = false;
  bool single_space = false;
  bool cut_before = false;
  bool cut_after = false;
  bool prose = false;  // its line holds a stop word
  line_kind kind = line_kind::text;
};

// The last words of the current run, at most kMaxRunWords, the newest last.
struct run_history {
  run_word words[kMaxRunWords];
  std::size_t size = 0;

  void clear() { size = 0; }
  void push(const run_word& word) {
    if (size == kMaxRunWords) {
      std::copy(words + 1, words + kMaxRunWords, words);
      --size;
    }
    words[size++] = word;
  }
  // The hash of the run of the last `count` words.
  std::uint64_t hash_of_last(std::size_t count) const {
    std::uint64_t hashes[kMaxRunWords];
    for (std::size_t i = 0; i < count; ++i) hashes[i] = words[size - count + i].stem_hash;
    return run_hash(hashes, count);
  }
};

// Whether a word continues the run of the words before it (a run may not go
// on after a word cut after its last letter): the rules of term_counts.h.
template <class Word>
bool continues_run(const Word& word) {
  return word.single_space && !word.cut_before;
}

std::uint64_t stem_hash_with(std::string_view token, bool stop_word, std::string& buffer) {
  if (stop_word) return page_text::hash_word(token) ^ kStopSalt;
  return page_text::hash_word(s_stem(token, buffer));
}

bool is_blank_line(std::string_view kept, std::size_t size) {
  if (size > kept.size()) return false;
  return std::all_of(kept.begin(), kept.end(), [](char c) {
    return page_text::is_white_space(static_cast<unsigned char>(c));
  });
}

// The first reading.
struct run_counting_sink {
  run_filter& filter;
  running_heads& heads;
  run_history history{};
  std::string stem_buffer{};
  std::vector<std::uint64_t> pending{};  // the runs of the current line, added at its end
  // The running-head keys of the current page's first two non-empty lines
  // and of its last two so far (the newest last).
  std::uint64_t first_keys[2] = {};
  std::uint64_t last_keys[2] = {};
  std::size_t nonblank_lines = 0;

  void on_word(const raw_word& word) {
    if (word.token.size() < 2) {
      history.clear();
      return;
    }
    if (!continues_run(word)) history.clear();
    run_word entry;
    entry.stop = page_text::is_stop_word(word.token);
    entry.stem_hash = stem_hash_with(word.token, entry.stop, stem_buffer);
    history.push(entry);
    if (!entry.stop) {
      for (std::size_t count = 2; count <= history.size; ++count) {
        if (history.words[history.size - count].stop) continue;
        const std::uint64_t hash = history.hash_of_last(count);
        filter.prefetch(hash);
        pending.push_back(hash);
      }
    }
    if (word.cut_after) history.clear();
  }

  void on_line(std::string_view kept, std::size_t size) {
    for (const std::uint64_t hash : pending) filter.add(hash);
    pending.clear();
    if (is_blank_line(kept, size)) return;
    const std::uint64_t key = running_head_key(kept, size);
    if (nonblank_lines < 2) first_keys[nonblank_lines] = key;
    last_keys[0] = last_keys[1];
    last_keys[1] = key;
    ++nonblank_lines;
  }

  void on_page_end() {
    history.clear();
    // On a page of fewer than four such lines, some are among the first two
    // and the last two at once; add_page counts each key once.
    const std::uint64_t keys[4] = {first_keys[0], first_keys[1], last_keys[0], last_keys[1]};
    heads.add_page(keys, 4);
    first_keys[0] = first_keys[1] = last_keys[0] = last_keys[1] = 0;
    nonblank_lines = 0;
  }
};

// The second reading.
struct term_counting_sink {
  const run_filter& filter;
  bool keep_spellings;
  term_counts& counts;
  line_classifier classifier;
  std::string stem_buffer{};
  std::vector<run_word> line{};  // the raw words of the current line; a short token as kNoWord
  run_history history{};
  std::uint64_t page = 0;
  bool page_counted = false;

  page_text::word_id intern(std::string_view token) {
    const page_text::word_id id = page_text::intern_word(counts.tokens, token);
    if (id < counts.token_counts.size()) return id;
    const bool stop = page_text::is_stop_word(token);
    std::string key;
    if (stop) {
      key = "\x01";
      key += token;
    } else {
      key = s_stem(token, stem_buffer);
    }
    const std::uint32_t before = page_text::word_count(counts.stems);
    const page_text::word_id stem = page_text::intern_word(counts.stems, key);
    if (stem == before) {
      counts.stem_hashes.push_back(stem_hash_with(token, stop, stem_buffer));
      counts.stem_figures.emplace_back();
    }
    counts.stem_of.push_back(stem);
    counts.token_counts.push_back(0);
    counts.token_is_stop.push_back(stop);
    return id;
  }

  void count_spelling(page_text::word_id id, std::string_view spelling) {
    if (std::none_of(spelling.begin(), spelling.end(),
                     [](char c) { return c >= 'A' && c <= 'Z'; })) {
      return;
    }
    auto& entry = counts.spellings[std::string(spelling)];
    entry.first = id;
    ++entry.second;
  }

  void on_word(const raw_word& word) {
    run_word entry;
    if (word.token.size() >= 2) {
      entry.token = intern(word.token);
      entry.stem = counts.stem_of[entry.token];
      entry.stem_hash = counts.stem_hashes[entry.stem];
      entry.stop = counts.token_is_stop[entry.token];
      if (keep_spellings) count_spelling(entry.token, word.spelling);
    }
    entry.digit_cut = word.digit_cut;
    entry.capital = word.capital;
    entry.sentence_start = word.sentence_start;
    entry.single_space = word.single_space;
    entry.cut_before = word.cut_before;
    entry.cut_after = word.cut_after;
    line.push_back(entry);
    if (line.size() >= kLongLine) count_line(line_kind::text);
  }

  void on_line(std::string_view kept, std::size_t size) {
    count_line(classifier.classify(kept, size));
  }

  void on_page_end() {
    history.clear();
    ++page;
    page_counted = false;
  }

  static void add_occurrence(term_figures& f, const run_word* words, std::size_t count,
                             std::uint64_t page) {
    if (f.occurrences == 0) {
      f.first_page = page;
      f.pages = 1;
    } else if (f.last_page != page) {
      ++f.pages;
    }
    f.last_page = page;
    ++f.occurrences;
    line_kind kind = line_kind::text;
    bool digit = false;
    for (std::size_t i = 0; i < count; ++i) {
      kind = std::max(kind, words[i].kind);
      digit = digit || words[i].digit_cut;
    }
    if (kind == line_kind::furniture) ++f.furniture;
    if (kind == line_kind::heading) ++f.heading;
    if (digit) ++f.digit_cut;
    if (words[0].capital) {
      if (words[0].sentence_start) {
        ++f.capital_at_start;
      } else if (words[0].prose) {
        ++f.capital_in_prose;
      }
    }
  }

  run_term& find_or_add_run(const run_word* words, std::size_t count, std::uint64_t hash) {
    if (counts.run_slots.empty()) counts.run_slots.assign(1024, 0);
    std::uint64_t mask = counts.run_slots.size() - 1;
    for (std::uint64_t i = hash & mask;; i = (i + 1) & mask) {
      const std::uint32_t slot = counts.run_slots[i];
      if (slot == 0) {
        run_term run;
        run.size = static_cast<std::uint32_t>(count);
        run.hash = hash;
        for (std::size_t k = 0; k < count; ++k) run.stems[k] = words[k].stem;
        counts.runs.push_back(run);
        counts.run_slots[i] = static_cast<std::uint32_t>(counts.runs.size());
        if (2 * counts.runs.size() > counts.run_slots.size()) grow_runs();
        return counts.runs.back();
      }
      run_term& run = counts.runs[slot - 1];
      if (run.hash == hash && run.size == count &&
          std::equal(words, words + count, run.stems,
                     [](const run_word& w, std::uint32_t stem) { return w.stem == stem; })) {
        return run;
      }
    }
  }

  void grow_runs() {
    std::vector<std::uint32_t> slots(counts.run_slots.size() * 2, 0);
    const std::uint64_t mask = slots.size() - 1;
    for (std::size_t r = 0; r < counts.runs.size(); ++r) {
      std::uint64_t i = counts.runs[r].hash & mask;
      while (slots[i] != 0) i = (i + 1) & mask;
      slots[i] = static_cast<std::uint32_t>(r + 1);
    }
    counts.run_slots.swap(slots);
  }

  void add_form(run_term& run, const run_word* words, std::size_t count) {
    std::uint32_t* link = &run.first_form;
    // first_form holds index + 1, as `next` does.
    while (*link != 0) {
      run_form& form = counts.run_forms[*link - 1];
      if (std::equal(words, words + count, form.tokens,
                     [](const run_word& w, page_text::word_id t) { return w.token == t; })) {
        ++form.count;
        return;
      }
      link = &form.next;
    }
    run_form form;
    for (std::size_t k = 0; k < count; ++k) form.tokens[k] = words[k].token;
    form.count = 1;
    counts.run_forms.push_back(form);
    // push_back may have moved the forms: find the link again.
    link = &run.first_form;
    while (*link != 0) link = &counts.run_forms[*link - 1].next;
    *link = static_cast<std::uint32_t>(counts.run_forms.size());
  }

  void count_word(const run_word& entry) {
    if (entry.token == page_text::kNoWord) {
      history.clear();
      return;
    }
    page_counted = true;
    ++counts.token_counts[entry.token];
    if (entry.stop) counts.any_stop_word = true;
    if (!continues_run(entry)) history.clear();
    history.push(entry);
    if (!entry.stop) {
      add_occurrence(counts.stem_figures[entry.stem], &entry, 1, page);
      for (std::size_t count = 2; count <= history.size; ++count) {
        const run_word* words = history.words + history.size - count;
        if (words[0].stop) continue;
        const std::uint64_t hash = history.hash_of_last(count);
        if (filter.count(hash) < 3) continue;
        run_term& run = find_or_add_run(words, count, hash);
        add_occurrence(run.figures, words, count, page);
        add_form(run, words, count);
      }
    }
    if (entry.cut_after) history.clear();
  }

  void count_line(line_kind kind) {
    const bool prose = std::any_of(line.begin(), line.end(), [](const run_word& w) {
      return w.token != page_text::kNoWord && w.stop;
    });
    for (std::size_t i = 0; i < line.size(); ++i) {
      line[i].kind = kind;
      line[i].prose = prose;
      count_word(line[i]);
    }
    line.clear();
  }
};

}  // namespace

std::uint64_t stem_hash(std::string_view token, bool stop_word) {
  std::string buffer;
  return stem_hash_with(token, stop_word, buffer);
}

std::uint64_t run_hash(const std::uint64_t* stem_hashes, std::size_t count) {
  std::uint64_t h = count;
  for (std::size_t i = 0; i < count; ++i) h = mix(h * 0x9e3779b97f4a7c15ULL ^ stem_hashes[i]);
  return h;
}

page_text::read_status count_runs(int fd, run_filter& filter, running_heads& heads,
                                  std::size_t block_size) {
  run_counting_sink sink{.filter = filter, .heads = heads};
  const page_text::read_status status = scan_terms(fd, sink, block_size);
  sink.on_page_end();  // the last page, when no formfeed ends it
  return status;
}

page_text::read_status count_terms(int fd, const run_filter& filter, const running_heads& heads,
                                   bool keep_spellings, term_counts& counts,
                                   std::size_t block_size) {
  term_counting_sink sink{.filter = filter,
                          .keep_spellings = keep_spellings,
                          .counts = counts,
                          .classifier = line_classifier(heads)};
  const page_text::read_status status = scan_terms(fd, sink, block_size);
  sink.count_line(line_kind::text);
  counts.page_count = sink.page + (sink.page_counted ? 1 : 0);
  return status;
}

std::uint64_t distinct_counted_words(const term_counts& counts) {
  const auto stops = std::count(counts.token_is_stop.begin(), counts.token_is_stop.end(), true);
  return counts.token_is_stop.size() - static_cast<std::uint64_t>(stops) +
         (counts.any_stop_word ? 1 : 0);
}

const run_term* find_run(const term_counts& counts, const std::uint32_t* stems, std::size_t count) {
  if (counts.run_slots.empty()) return nullptr;
  std::uint64_t hashes[kMaxRunWords];
  for (std::size_t i = 0; i < count; ++i) hashes[i] = counts.stem_hashes[stems[i]];
  const std::uint64_t hash = run_hash(hashes, count);
  const std::uint64_t mask = counts.run_slots.size() - 1;
  for (std::uint64_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint32_t slot = counts.run_slots[i];
    if (slot == 0) return nullptr;
    const run_term& run = counts.runs[slot - 1];
    if (run.hash == hash && run.size == count && std::equal(stems, stems + count, run.stems)) {
      return &run;
    }
  }
}

}  // namespace termsift
