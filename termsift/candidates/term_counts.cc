#include "term_counts.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include "page_text.h"
#include "term_runs.h"
#include "term_scan.h"
#include "term_words.h"

namespace termsift {

namespace {

using namespace runs;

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

// The word-table hashes of the stem keys of `counts`, by stem id.
std::vector<std::uint64_t> stem_hashes(const term_counts& counts) {
  std::vector<std::uint64_t> hashes(counts.stem_terms.size());
  for (std::uint32_t stem = 0; stem < hashes.size(); ++stem) {
    hashes[stem] = page_text::key_of(page_text::word_text(counts.stems, stem)).hash();
  }
  return hashes;
}

// The hash of the run of `stems` (`count` of them), from the hashes of
// their keys.
std::uint64_t hash_of_stems(const std::vector<std::uint64_t>& hashes, const std::uint32_t* stems,
                            std::size_t count) {
  std::uint64_t run[kMaxRunWords];
  for (std::size_t i = 0; i < count; ++i) run[i] = hashes[stems[i]];
  return run_hash(run, count);
}

// How a slot of counts.run_slots names its run. Its low bits hold the
// run's index + 1, in as many bits as number every slot (the table is
// never full, so every run); the bits above, as many as are left, hold the
// top bits of the run's hash. A search compares those first, and goes to
// the run itself (a miss of the cache, as a rule) only where they agree.
class run_slot_code {
 public:
  explicit run_slot_code(std::size_t slots)
      : mask_(slots - 1), index_bits_(static_cast<unsigned>(std::countr_zero(slots))) {}

  std::uint32_t make(std::uint64_t hash, std::size_t index) const {
    return tag(hash) | static_cast<std::uint32_t>(index + 1);
  }
  bool may_be(std::uint32_t slot, std::uint64_t hash) const { return (slot & ~mask_) == tag(hash); }
  std::size_t index(std::uint32_t slot) const { return (slot & mask_) - 1; }

 private:
  std::uint32_t tag(std::uint64_t hash) const {
    if (index_bits_ >= 32) return 0;
    return static_cast<std::uint32_t>(hash >> (32 + index_bits_)) << index_bits_;
  }

  std::uint64_t mask_;
  unsigned index_bits_;
};

// The second reading. The words of a line wait for its end, when its kind
// is known; meanwhile their stems' slots and the filter blocks of their
// runs are fetched.
struct term_counting_sink {
  const run_filter& filter;
  const page_text::byte_spans& heads;
  const term_rules& rules;
  const run_hash_set* outline_runs;
  bool keep_spellings;
  term_counts& counts;
  line_classifier classifier;
  std::vector<run_word> line{};
  std::string line_keys{};  // the stem keys of the line's words, one after another
  std::string buffer{};
  run_history ahead{};    // the runs as the words come, for fetching ahead
  run_history history{};  // the runs as the words are counted
  // The spellings with a capital of the line's words, with their places in
  // the line: counted once their stems are known.
  std::vector<std::pair<std::string, std::size_t>> pending_spellings{};
  std::uint64_t page = 0;
  bool page_counted = false;
  std::size_t next_head = 0;  // the first of `heads` that may begin at a later line

  void on_word(const raw_word& raw) {
    run_word word = make_run_word(raw, line_keys, buffer, rules);
    if (word.countable) {
      counts.stems.prefetch(word.key);
      // A spelling other than the token: capitals, or a form that the
      // Unicode rules normalise.
      if (keep_spellings && raw.spelling != raw.token) {
        pending_spellings.emplace_back(raw.spelling, line.size());
      }
    }
    extend_runs(
        ahead, word, [] {},
        [&](std::size_t count) {
          const std::uint64_t hash = ahead.hash_of_last(count);
          filter.prefetch_repeated(hash);
          word.runs = static_cast<std::uint8_t>(word.runs | 1u << (count - 2));
          word.run_hashes[count - 2] = hash;
        });
    line.push_back(word);
    if (line.size() >= kLongLine) count_line(line_kind::text);
  }

  void on_line_at(std::uint64_t offset, std::string_view kept, std::size_t size) {
    const line_kind kind = classifier.classify(kept, size);
    while (next_head < heads.size() && heads[next_head].first < offset) ++next_head;
    count_line(kind, next_head < heads.size() && heads[next_head].first == offset);
  }

  void on_page_end() {
    ahead.clear();
    history.clear();
    ++page;
    page_counted = false;
  }

  bool in_outline(std::uint64_t hash) const {
    return outline_runs != nullptr && outline_runs->contains(hash);
  }

  std::uint32_t intern(run_word& word) {
    const std::string_view key(line_keys.data() + word.key_start, word.key_size);
    const std::uint32_t stem = counts.stems.intern(key, word.key).id;
    if (stem == counts.stem_terms.size()) {
      counts.stem_terms.emplace_back();
      counts.stem_terms.back().stop = word.stop;
    }
    return stem;
  }

  template <class Word>
  static void add_occurrence(term_figures& f, const Word* words, std::size_t count,
                             std::uint64_t page) {
    // Page numbers past the 32-bit range stop at its end, as counts do.
    const term_count at = static_cast<term_count>(std::min<std::uint64_t>(page, ~term_count{0}));
    if (f.occurrences == 0) {
      f.first_page = at;
      f.pages = 1;
    } else if (f.last_page != at) {
      count_one(f.pages);
    }
    f.last_page = at;
    count_one(f.occurrences);
    line_kind kind = line_kind::text;
    bool digit = false;
    for (std::size_t i = 0; i < count; ++i) {
      kind = std::max(kind, words[i].kind);
      digit = digit || words[i].digit_cut;
    }
    if (kind == line_kind::furniture) count_one(f.furniture);
    if (kind == line_kind::heading) count_one(f.heading);
    if (digit) count_one(f.digit_cut);
    if (words[0].prose) count_one(f.prose);
    if (words[0].capital) {
      if (words[0].sentence_start) {
        count_one(f.capital_at_start);
      } else if (words[0].prose) {
        count_one(f.capital_in_prose);
      }
    }
  }

  run_term& find_or_add_run(const run_link* words, std::size_t count, std::uint64_t hash) {
    if (counts.run_slots.empty()) counts.run_slots.assign(1024, 0);
    const std::uint64_t mask = counts.run_slots.size() - 1;
    const run_slot_code code(counts.run_slots.size());
    for (std::uint64_t i = hash & mask;; i = (i + 1) & mask) {
      const std::uint32_t slot = counts.run_slots[i];
      if (slot == 0) {
        run_term run;
        run.size = static_cast<std::uint8_t>(count);
        for (std::size_t k = 0; k < count; ++k) run.stems[k] = words[k].stem;
        counts.runs.push_back(run);
        counts.run_slots[i] = code.make(hash, counts.runs.size() - 1);
        if (4 * counts.runs.size() > 3 * counts.run_slots.size()) grow_runs();
        return counts.runs.back();
      }
      if (!code.may_be(slot, hash)) continue;
      run_term& run = counts.runs[code.index(slot)];
      if (run.size == count &&
          std::equal(words, words + count, run.stems,
                     [](const run_link& w, std::uint32_t stem) { return w.stem == stem; })) {
        return run;
      }
    }
  }

  void grow_runs() {
    // The runs keep no hashes: they are made again from those of the stems.
    const std::vector<std::uint64_t> hashes = stem_hashes(counts);
    term_counts::large_vector<std::uint32_t> slots(counts.run_slots.size() * 2, 0);
    const std::uint64_t mask = slots.size() - 1;
    const run_slot_code code(slots.size());
    for (std::size_t r = 0; r < counts.runs.size(); ++r) {
      const run_term& run = counts.runs[r];
      const std::uint64_t hash = hash_of_stems(hashes, run.stems, run.size);
      std::uint64_t i = hash & mask;
      while (slots[i] != 0) i = (i + 1) & mask;
      slots[i] = code.make(hash, r);
    }
    counts.run_slots.swap(slots);
  }

  void add_form(run_term& run, const run_link* words, std::size_t count) {
    std::uint8_t form = 0;
    for (std::size_t k = 0; k < count; ++k)
      form = static_cast<std::uint8_t>(form | words[k].form << (2 * k));
    // The occurrence is counted in the figures already: the first form
    // needs nothing more.
    if (run.figures.occurrences == 1 || run.first_form == form) {
      run.first_form = form;
      return;
    }
    std::uint32_t* link = &run.more_forms;
    while (*link != 0) {
      run_form& other = counts.run_forms[*link - 1];
      if (other.form == form) {
        count_one(other.count);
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
          count_one(term.forms[word.form]);
          if (word.stop) {
            counts.any_stop_word = true;
          } else {
            add_occurrence(term.figures, &word, 1, page);
          }
        },
        [&](std::size_t count) {
          // The same runs as when the word came (`ahead`), with their hashes.
          if ((word.passing & 1u << (count - 2)) == 0) return;
          const std::uint64_t hash = word.run_hashes[count - 2];
          const run_link* words = history.last(count);
          run_term& run = find_or_add_run(words, count, hash);
          if (in_outline(hash)) run.figures.in_outline = true;
          const term_count headings = run.figures.heading;
          add_occurrence(run.figures, words, count, page);
          // Such an occurrence is counted whatever the filter says (see
          // count_line); one that only begins on a heading line is not.
          if (run.figures.heading != headings && words[count - 1].kind == line_kind::heading) {
            run.figures.ends_on_heading = true;
          }
          add_form(run, words, count);
        });
  }

  // Counts the words of the line, of kind `kind`. The words of a running
  // head count only as words of the text (for the window test); they are
  // no occurrence of any term and end every run.
  void count_line(line_kind kind, bool running_head = false) {
    if (running_head) {
      for (run_word& word : line) {
        if (!word.countable) continue;
        word.stem = intern(word);
        ++counts.stem_terms[word.stem].forms[word.form];
        page_counted = true;
        if (word.stop) counts.any_stop_word = true;
      }
      ahead.clear();
      history.clear();
      pending_spellings.clear();
      line.clear();
      line_keys.clear();
      return;
    }
    bool prose = false;
    for (run_word& word : line) {
      if (!word.countable) continue;
      word.stem = intern(word);
      __builtin_prefetch(&counts.stem_terms[word.stem]);
      prose = prose || word.stop;
    }
    // Each step asks for what the next one reads while it goes through the
    // line: the stems' figures, then the slots of the runs that pass.
    for (run_word& word : line) {
      for (std::size_t k = 0; k + 1 < kMaxRunWords; ++k) {
        // A run passes when it may occur twice, and always when it ends on
        // a heading line (it is a candidate then: is_run_candidate), so
        // that which runs are candidates does not hang on the runs that
        // share the filter's bits.
        if ((word.runs & 1u << k) == 0) continue;
        if (kind != line_kind::heading && !filter.may_repeat(word.run_hashes[k]) &&
            !in_outline(word.run_hashes[k])) {
          continue;
        }
        word.passing = static_cast<std::uint8_t>(word.passing | 1u << k);
        if (!counts.run_slots.empty()) {
          __builtin_prefetch(&counts.run_slots[word.run_hashes[k] & (counts.run_slots.size() - 1)]);
        }
      }
    }
    for (auto& [spelling, index] : pending_spellings) {
      spelling_count& entry = counts.spellings[spelling];
      entry.stem = line[index].stem;
      entry.form = line[index].form;
      ++entry.count;
    }
    pending_spellings.clear();
    for (run_word& word : line) {
      word.kind = kind;
      word.prose = prose;
      count_word(word);
    }
    line.clear();
    line_keys.clear();
  }
};

}  // namespace

term_count first_form_count(const term_counts& counts, const run_term& run) {
  std::uint64_t others = 0;
  for (std::uint32_t link = run.more_forms; link != 0; link = counts.run_forms[link - 1].next) {
    others += counts.run_forms[link - 1].count;
  }
  // Past the 32-bit range the counts stop, and the others may reach the
  // occurrences.
  return others < run.figures.occurrences
             ? static_cast<term_count>(run.figures.occurrences - others)
             : 0;
}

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

std::uint64_t run_hash(const std::uint64_t* stem_hashes, std::size_t count) {
  std::uint64_t h = count;
  for (std::size_t i = 0; i < count; ++i) h = mix(h * 0x9e3779b97f4a7c15ULL ^ stem_hashes[i]);
  return h;
}

page_text::read_status count_terms(int fd, const run_filter& filter,
                                   const page_text::byte_spans& heads, bool keep_spellings,
                                   term_counts& counts, std::size_t block_size,
                                   const term_rules& rules, const run_hash_set* outline_runs) {
  term_counting_sink sink{
      .filter = filter,
      .heads = heads,
      .rules = rules,
      .outline_runs = outline_runs != nullptr && !outline_runs->empty() ? outline_runs : nullptr,
      .keep_spellings = keep_spellings,
      .counts = counts,
      .classifier = line_classifier()};
  const page_text::read_status status = scan_terms(fd, sink, block_size, rules);
  sink.count_line(line_kind::text);
  counts.page_count = sink.page + (sink.page_counted ? 1 : 0);
  return status;
}

std::uint64_t distinct_counted_words(const term_counts& counts) {
  std::uint64_t words = counts.any_stop_word ? 1 : 0;
  for (const stem_term& term : counts.stem_terms) {
    if (term.stop) continue;
    for (const std::uint64_t n : term.forms) words += n > 0 ? 1 : 0;
  }
  return words;
}

std::size_t find_run_index(const term_counts& counts, const std::uint32_t* stems,
                           std::size_t count) {
  if (counts.run_slots.empty()) return 0;
  std::uint64_t hashes[kMaxRunWords];
  for (std::size_t i = 0; i < count; ++i) {
    hashes[i] = page_text::key_of(page_text::word_text(counts.stems, stems[i])).hash();
  }
  const std::uint64_t hash = run_hash(hashes, count);
  const std::uint64_t mask = counts.run_slots.size() - 1;
  const run_slot_code code(counts.run_slots.size());
  for (std::uint64_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint32_t slot = counts.run_slots[i];
    if (slot == 0) return 0;
    if (!code.may_be(slot, hash)) continue;
    const std::size_t index = code.index(slot);
    const run_term& run = counts.runs[index];
    if (run.size == count && std::equal(stems, stems + count, run.stems)) {
      return index + 1;
    }
  }
}

const run_term* find_run(const term_counts& counts, const std::uint32_t* stems, std::size_t count) {
  const std::size_t index = find_run_index(counts, stems, count);
  return index == 0 ? nullptr : &counts.runs[index - 1];
}

}  // namespace termsift
