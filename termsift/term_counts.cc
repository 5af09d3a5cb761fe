/*
 * Counts words by stem, and runs of words by their stems, and looks the results up afterwards. In
 * count_terms a scanner thread fills batches of lines while the calling thread takes them in order
 * through term_counting_sink, so that one thread alone writes `counts`. count_line prepares a
 * whole line before count_word adds its words and runs to the figures. Runs lie in a vector and
 * are found through an open-addressing table, which find_run_index probes just as the counting
 * does.
 */
#include "term_counts.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <thread>

#include "page_text.h"
#include "term_lines.h"
#include "term_runs.h"
#include "term_scan.h"
#include "term_words.h"

namespace termsift {

namespace {

using namespace runs;

// Each step can be undone (a shifted xor, or a product with an odd number modulo 2^64), so two
// different inputs never give the same result.
std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 31;
  h *= 0x7fb5d329728ea185ULL;
  h ^= h >> 27;
  h *= 0x81dadef4bc2dd44dULL;
  return h ^ (h >> 33);
}

// The second reading: counts the lines that line_making_sink (term_lines.h)
// makes, in their order. Going through a line it asks for what the next step
// reads: the stems' figures, then the slots of the runs that pass.
struct term_counting_sink {
  const run_filter& filter;
  term_counts& counts;
  std::string_view line_keys{};  // the stem keys of the batch being counted
  run_history history{};         // the runs as the words are counted
  std::uint64_t page = 0;
  bool page_counted = false;

  void count_batch(line_batch& batch) {
    line_keys = batch.keys;
    std::size_t word = 0;
    std::size_t spelling = 0;
    for (const line_mark& mark : batch.lines) {
      // Marks hold running ends, not lengths: word_end values of 3, 3 and 7 mean words 0 to 2, an
      // empty line that is skipped, and words 3 to 6.
      if (mark.word_end > word) {
        count_line(batch.words.data() + word, batch.words.data() + mark.word_end, batch, spelling,
                   mark.spelling_end, mark.kind);
      }
      word = mark.word_end;
      spelling = mark.spelling_end;
      if (mark.page_end) {
        // Done after the words before the mark are counted, as they still belong to the page that
        // ends. The scanner clears its own history at the same point, and the two must stay in
        // step.
        history.clear();
        ++page;
        page_counted = false;
      }
    }
  }

  std::uint32_t intern(run_word& word) {
    const std::string_view key = line_keys.substr(word.key_start, word.key_size);
    const std::uint32_t stem = counts.stems.intern(key, word.key).id;
    // Stem ids are dense, so an id equal to the size is a new stem, and stem_terms stays indexed
    // by stem id.
    if (stem == counts.stem_terms.size()) {
      counts.stem_terms.emplace_back();
      counts.stem_terms.back().stop = word.stop;
    }
    return stem;
  }

  template <class Word>
  static void add_occurrence(term_figures& f, const Word* words, std::size_t count,
                             std::uint64_t page) {
    // Comparing with the last page alone is enough because pages come in rising order: occurrences
    // on pages 4, 4 and 6 give pages = 2, first_page = 4, last_page = 6.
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
      // The words of a run can come from lines of different kinds. The greatest kind wins, so one
      // occurrence adds to at most one of `furniture` and `heading`; the order of the line_kind
      // values matters here.
      kind = std::max(kind, words[i].kind);
      digit = digit || words[i].digit_cut;
    }
    if (kind == line_kind::furniture) ++f.furniture;
    if (kind == line_kind::heading) ++f.heading;
    if (digit) ++f.digit_cut;
    if (words[0].prose) ++f.prose;
    if (words[0].capital) {
      if (words[0].sentence_start) {
        ++f.capital_at_start;
      } else if (words[0].prose) {
        ++f.capital_in_prose;
      }
    }
  }

  // The reference returned points into counts.runs and holds only until the next run is added. The
  // table size starts at 1024 and doubles, staying a power of two as the mask needs.
  run_term& find_or_add_run(const run_link* words, std::size_t count, std::uint64_t hash) {
    if (counts.run_slots.empty()) counts.run_slots.assign(1024, 0);
    const std::uint64_t mask = counts.run_slots.size() - 1;
    for (std::uint64_t i = hash & mask;; i = (i + 1) & mask) {
      const std::uint32_t slot = counts.run_slots[i];
      if (slot == 0) {
        run_term run;
        run.size = static_cast<std::uint32_t>(count);
        run.hash = hash;
        for (std::size_t k = 0; k < count; ++k) run.stems[k] = words[k].stem;
        counts.runs.push_back(run);
        counts.run_slots[i] = static_cast<std::uint32_t>(counts.runs.size());
        // Keeps the table at most half full, so a probe always meets an empty slot and ends: the
        // 513th run makes 1026 > 1024 and doubles the table to 2048.
        if (2 * counts.runs.size() > counts.run_slots.size()) grow_runs();
        return counts.runs.back();
      }
      run_term& run = counts.runs[slot - 1];
      // Different runs may share a hash, so the size and stems decide.
      if (run.hash == hash && run.size == count &&
          std::equal(words, words + count, run.stems,
                     [](const run_link& w, std::uint32_t stem) { return w.stem == stem; })) {
        return run;
      }
    }
  }

  void grow_runs() {
    term_counts::large_vector<std::uint32_t> slots(counts.run_slots.size() * 2, 0);
    const std::uint64_t mask = slots.size() - 1;
    // The runs are known to be distinct, so their stored hashes are enough to place them again
    // without comparing stems.
    for (std::size_t r = 0; r < counts.runs.size(); ++r) {
      std::uint64_t i = counts.runs[r].hash & mask;
      while (slots[i] != 0) i = (i + 1) & mask;
      slots[i] = static_cast<std::uint32_t>(r + 1);
    }
    counts.run_slots.swap(slots);
  }

  // Packs the forms into one byte, two bits a word, the first word lowest: forms 1, 0, 2 give 1 +
  // (2 << 4) = 33. The first form seen is counted in the run itself; others go on a chain in
  // run_forms, linked by index plus one, with 0 as its end.
  void add_form(run_term& run, const run_link* words, std::size_t count) {
    std::uint8_t form = 0;
    for (std::size_t k = 0; k < count; ++k)
      form = static_cast<std::uint8_t>(form | words[k].form << (2 * k));
    if (run.first_form_count == 0 || run.first_form == form) {
      run.first_form = form;
      ++run.first_form_count;
      return;
    }
    std::uint32_t* link = &run.more_forms;
    while (*link != 0) {
      run_form& other = counts.run_forms[*link - 1];
      if (other.form == form) {
        ++other.count;
        return;
      }
      link = &other.next;
    }
    const std::uint32_t index = static_cast<std::uint32_t>(counts.run_forms.size()) + 1;
    *link = index;  // set before push_back, which may move the forms
    counts.run_forms.push_back({form, 1, 0});
  }

  void count_word(const run_word& word) {
    if (word.countable) page_counted = true;
    extend_runs(
        history, word,
        [&] {
          stem_term& term = counts.stem_terms[word.stem];
          ++term.forms[word.form];
          if (word.stop) {
            // Stop words get form counts but no figures, since they are not terms by themselves.
            counts.any_stop_word = true;
          } else {
            add_occurrence(term.figures, &word, 1, page);
          }
        },
        [&](std::size_t count) {
          // The same runs as when the word came (`ahead`), with their hashes.
          if ((word.passing & 1u << (count - 2)) == 0) return;
          // Bit and hash for a run of `count` words are at count - 2, so a pair uses place 0 and a
          // run of four place 2.
          const std::uint64_t hash = word.run_hashes[count - 2];
          const run_link* words = history.last(count);
          run_term& run = find_or_add_run(words, count, hash);
          add_occurrence(run.figures, words, count, page);
          add_form(run, words, count);
        });
  }

  // Works in several passes so that memory asked for in one is likely to be at hand in the next.
  // Counting must come last: `prose` depends on every countable word of the line, and the runs
  // need the stems.
  void count_line(run_word* begin, run_word* end, const line_batch& batch, std::size_t spelling,
                  std::size_t spelling_end, line_kind kind) {
    for (const run_word* word = begin; word != end; ++word) {
      if (word->countable) counts.stems.prefetch(word->key);
    }
    bool prose = false;
    for (run_word* word = begin; word != end; ++word) {
      if (!word->countable) continue;
      word->stem = intern(*word);
      __builtin_prefetch(&counts.stem_terms[word->stem]);
      prose = prose || word->stop;
    }
    for (run_word* word = begin; word != end; ++word) {
      for (std::size_t k = 0; k + 1 < kMaxRunWords; ++k) {
        // Three is also the least number of occurrences with which the ranking takes a run.
        if ((word->runs & 1u << k) == 0 || filter.count(word->run_hashes[k]) < 3) continue;
        word->passing = static_cast<std::uint8_t>(word->passing | 1u << k);
        // With no slots yet, size() - 1 would wrap round and the index would be out of range.
        if (!counts.run_slots.empty()) {
          __builtin_prefetch(
              &counts.run_slots[word->run_hashes[k] & (counts.run_slots.size() - 1)]);
        }
      }
    }
    for (; spelling < spelling_end; ++spelling) {
      const auto& [text, index] = batch.spellings[spelling];
      spelling_count& entry = counts.spellings[text];
      // Must follow the interning above, which sets the stem. `index` counts from the start of the
      // batch, not of the line.
      entry.stem = batch.words[index].stem;
      entry.form = batch.words[index].form;
      ++entry.count;
    }
    for (run_word* word = begin; word != end; ++word) {
      word->kind = kind;
      word->prose = prose;
      count_word(*word);
    }
  }
};

}  // namespace

// The key of a stop word carries one leading marker byte, dropped here; other tokens are rebuilt
// from the stem and the form.
std::string token_of(const term_counts& counts, std::uint32_t stem, std::uint8_t form) {
  const std::string_view key = page_text::word_text(counts.stems, stem);
  std::string token;
  if (counts.stem_terms[stem].stop) {
    token = key.substr(1);
  } else {
    append_plural_form(token, key, static_cast<plural_form>(form));
  }
  return token;
}

// Starting from the count sets apart runs of different lengths, and multiplying before each xor
// makes the order of the stems matter.
std::uint64_t run_hash(const std::uint64_t* stem_hashes, std::size_t count) {
  std::uint64_t h = count;
  for (std::size_t i = 0; i < count; ++i) h = mix(h * 0x9e3779b97f4a7c15ULL ^ stem_hashes[i]);
  return h;
}

page_text::read_status count_terms(int fd, const run_filter& filter, const running_heads& heads,
                                   bool keep_spellings, term_counts& counts, std::size_t block_size,
                                   const term_rules& rules) {
  // The scan, the stem keys, the run hashes and the line kinds on a thread
  // of their own, a few batches ahead of the counting on this one.
  batch_queue<line_batch> queue(4);
  page_text::read_status status = page_text::read_status::ok;
  std::exception_ptr scan_failure;
  std::thread scanner([&] {
    try {
      line_making_sink lines{.queue = queue,
                             .filter = filter,
                             .rules = rules,
                             .keep_spellings = keep_spellings,
                             .classifier = line_classifier(heads)};
      status = scan_terms(fd, lines, block_size, rules);
      // Words after the last line end have no mark yet and would otherwise go uncounted.
      if (lines.batch != nullptr && lines.batch->words.size() > lines.line_start) {
        lines.end_line(line_kind::text, false);
      }
      lines.flush();
    } catch (...) {
      // An exception leaving the thread's function would end the program, so it is kept and
      // rethrown after the join.
      scan_failure = std::current_exception();
    }
    // Outside the try block, so that the counting loop also ends when the scan fails.
    queue.finish();
  });
  term_counting_sink sink{.filter = filter, .counts = counts};
  try {
    while (line_batch* batch = queue.take_full()) {
      sink.count_batch(*batch);
      queue.put_empty(batch);
    }
  } catch (...) {
    // Stopping the queue keeps the scanner from waiting for batches that will not come back. The
    // join must precede the throw, as destroying a joinable thread terminates the program.
    queue.stop();
    scanner.join();
    throw;
  }
  // `status` and `scan_failure` are written by the scanner and may be read only after this.
  scanner.join();
  if (scan_failure) std::rethrow_exception(scan_failure);
  // A last page without a page end counts only if it has a countable word: two page ends with
  // words after them make 3 pages, without them 2.
  counts.page_count = sink.page + (sink.page_counted ? 1 : 0);
  return status;
}

// All stop words together count as one word, and each form of another stem that occurs counts as
// one: a stem seen in two forms, plus any stop words, gives 3.
std::uint64_t distinct_counted_words(const term_counts& counts) {
  std::uint64_t words = counts.any_stop_word ? 1 : 0;
  for (const stem_term& term : counts.stem_terms) {
    if (term.stop) continue;
    for (const std::uint64_t n : term.forms) words += n > 0 ? 1 : 0;
  }
  return words;
}

// Returns the index plus one, or 0 when the run is not there. `count` must not exceed
// kMaxRunWords, and the hash must be built from the stem keys just as the scanner builds it.
std::size_t find_run_index(const term_counts& counts, const std::uint32_t* stems,
                           std::size_t count) {
  if (counts.run_slots.empty()) return 0;
  std::uint64_t hashes[kMaxRunWords];
  for (std::size_t i = 0; i < count; ++i) {
    hashes[i] = page_text::key_of(page_text::word_text(counts.stems, stems[i])).hash();
  }
  const std::uint64_t hash = run_hash(hashes, count);
  const std::uint64_t mask = counts.run_slots.size() - 1;
  for (std::uint64_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint32_t slot = counts.run_slots[i];
    if (slot == 0) return 0;
    const run_term& run = counts.runs[slot - 1];
    if (run.hash == hash && run.size == count && std::equal(stems, stems + count, run.stems)) {
      return slot;
    }
  }
}

const run_term* find_run(const term_counts& counts, const std::uint32_t* stems, std::size_t count) {
  const std::size_t index = find_run_index(counts, stems, count);
  return index == 0 ? nullptr : &counts.runs[index - 1];
}

}  // namespace termsift
