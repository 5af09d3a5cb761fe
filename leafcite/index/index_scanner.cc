#include "index_scanner.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "page_tally.h"
#include "page_text.h"

namespace leafcite {

namespace {

class index_sink {
 public:
  static constexpr bool kEveryWord = true;
  static constexpr bool kWordCuts = true;
  static constexpr bool kOriginalCase = true;

  index_sink(const index_vocabulary& vocabulary, bool stop_at_punctuation, page_filter& filter,
             index_scan_result& result)
      : v_(vocabulary),
        stop_(stop_at_punctuation),
        each_(vocabulary.rules.each_keyword),
        fold_(vocabulary.rules.fold_plurals),
        spell_(vocabulary.rules.display_case),
        runs_(!vocabulary.rules.terms_only),
        match_phrases_(vocabulary.rules.each_keyword && !vocabulary.phrase_heading.empty()),
        filter_(filter),
        result_(result),
        ring_(std::size_t{1} << ring_bits(vocabulary.phrases.max_depth)) {
    for (page_text::word_id id = 0; id < page_text::word_count(v_.classes); ++id) {
      use_of(page_text::word_text(v_.classes, id)).class_id = id;
    }
    for (page_text::word_id id = 0; id < page_text::word_count(v_.phrase_words); ++id) {
      use_of(page_text::word_text(v_.phrase_words, id)).phrase_word = id;
    }
  }

  // The pages are counted before the filter blanks what is not scanned.
  void on_block(char* data, std::size_t size) {
    tally_.add(data, size);
    if (!filter_.empty()) filter_.apply(data, size);
  }

  std::uint64_t text_pages() const { return tally_.pages(); }

  void on_formfeed() { ++page_; }

  // Under the Unicode rules the spellings come as the text has them,
  // beside the normalised tokens.
  bool wants_spelling() const { return spell_; }

  void on_word(std::string_view token, page_text::word_cuts cuts) { on_word(token, cuts, token); }

  // `token` as the rules make it, `spelling` as the text spells it.
  void on_word(std::string_view token, page_text::word_cuts cuts, std::string_view spelling) {
    if (token.empty()) {
      if (!phrase_.empty()) finish_run();
      state_ = 0;
      return;
    }
    const std::string_view lower = lower_case(token);
    const std::string_view key = match_key(lower, fold_, stem_);
    const bool cut_before = stop_ && cuts.before;
    const bool cut_after = stop_ && cuts.after;
    if (cut_before && !phrase_.empty()) finish_run();

    const page_text::word_id k = page_text::find_word(keys_, key);
    const key_use use = k == page_text::kNoWord ? key_use{} : key_uses_[k];
    const page_text::word_id id = use.class_id;
    if (id != page_text::kNoWord) {
      result_.class_found[id] = 1;
      if (each_) {
        count_occurrence(result_.class_counts[id], result_.class_pages[id], page_);
        add_page(result_.class_pages[id], page_);
      }
      if (runs_ && id != last_added_) {
        if (phrase_.empty()) {
          phrase_page_ = page_;
        } else {
          phrase_.push_back(' ');
        }
        phrase_.append(v_.class_heading[id]);
        last_added_ = id;
      }
    } else if (!phrase_.empty()) {
      finish_run();
    }
    if (cut_after && !phrase_.empty()) finish_run();

    // A token spelled like its class's heading is counted under it; any
    // other token only when it is a word of a heading of several words.
    const bool in_phrase_line =
        match_phrases_ && match_phrase(use.phrase_word, cut_before, cut_after);
    if (spell_) {
      if (id != page_text::kNoWord && lower == v_.class_heading[id]) {
        count_spelling(result_.spellings, v_.class_spelled[id], spelling, lower);
      } else if (in_phrase_line) {
        const page_text::word_id word = page_text::find_word(v_.spelled, lower);
        if (word != page_text::kNoWord) count_spelling(result_.spellings, word, spelling, lower);
      }
    }
  }

  void finish() {
    if (!phrase_.empty()) finish_run();
  }

 private:
  // `token` lower-cased, in lower_. Eight bytes at a time: the scanner
  // leaves at least sixteen readable bytes after every token.
  std::string_view lower_case(std::string_view token) {
    const std::size_t n = token.size();
    if (lower_.size() < n + 8) lower_.resize(n + 8);
    char* const out = lower_.data();
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    for (std::size_t i = 0; i < n; i += 8) {
      std::uint64_t x;
      std::memcpy(&x, token.data() + i, 8);
      // Per byte: the high bit of `upper` is set for 'A'..'Z' alone (bytes
      // from 0x80 on are masked out by ~x).
      const std::uint64_t low7 = x & (0x7F * kOnes);
      const std::uint64_t upper =
          (low7 + (0x80 - 'A') * kOnes) & ~(low7 + (0x80 - 'Z' - 1) * kOnes) & ~x & (0x80 * kOnes);
      x ^= upper >> 2;
      std::memcpy(out + i, &x, 8);
    }
    return {out, n};
  }

  static unsigned ring_bits(std::uint32_t depth) {
    unsigned bits = 0;
    while ((std::uint64_t{1} << bits) < depth) ++bits;
    return bits;
  }

  // Steps the matcher of the lines of several words; true when the word
  // belongs to one of them.
  bool match_phrase(page_text::word_id word, bool cut_before, bool cut_after) {
    // A word of no line sends the matcher back to its root, where no line
    // ends; its page is never asked for, since every match is of words of
    // lines alone.
    if (word == page_text::kNoWord) {
      state_ = 0;
      return false;
    }
    if (cut_before) state_ = 0;
    ++tokens_;
    ring_[tokens_ & (ring_.size() - 1)] = page_;
    state_ = matcher_step(v_.phrases, state_, word);
    for_each_match(v_.phrases, state_, [&](std::uint32_t phrase, std::uint32_t depth) {
      result_.phrase_found[phrase] = 1;
      const page_index page = ring_[(tokens_ - depth + 1) & (ring_.size() - 1)];
      count_occurrence(result_.phrase_line_counts[phrase], result_.phrase_pages[phrase], page);
      add_page(result_.phrase_pages[phrase], page);
    });
    if (cut_after) state_ = 0;
    return word != page_text::kNoWord;
  }

  void finish_run() {
    const page_text::word_id id = page_text::intern_word(result_.phrases.phrases, phrase_);
    if (id == result_.phrases.pages.size()) {
      result_.phrases.pages.emplace_back();
      result_.phrase_counts.emplace_back();
    }
    count_occurrence(result_.phrase_counts[id], result_.phrases.pages[id], phrase_page_);
    add_page(result_.phrases.pages[id], phrase_page_);
    phrase_.clear();
    last_added_ = page_text::kNoWord;
  }

  // What a key is to the scan: the key of a class, a word of the lines of
  // several words, or both. Every key is in one table, so that a token
  // costs one look-up.
  struct key_use {
    page_text::word_id class_id = page_text::kNoWord;
    page_text::word_id phrase_word = page_text::kNoWord;
  };
  key_use& use_of(std::string_view key) {
    const page_text::word_id k = page_text::intern_word(keys_, key);
    if (k == key_uses_.size()) key_uses_.emplace_back();
    return key_uses_[k];
  }

  const index_vocabulary& v_;
  page_text::word_table keys_;
  std::vector<key_use> key_uses_;
  const bool stop_;
  const bool each_;
  const bool fold_;
  const bool spell_;
  const bool runs_;  // runs of keywords are recorded as phrases
  const bool match_phrases_;
  page_filter& filter_;
  index_scan_result& result_;
  std::string lower_;
  std::string stem_;
  std::string phrase_;
  page_index page_ = 0;
  page_index phrase_page_ = 0;
  page_text::word_id last_added_ = page_text::kNoWord;
  std::uint32_t state_ = 0;  // of the phrase matcher
  std::uint64_t tokens_ = 0;
  std::vector<page_index> ring_;  // the pages of the last tokens, by token count
  page_text::page_tally tally_;
};

// The pages of both, each with the larger of its counts.
void merge_counted(std::vector<page_index>& pages, std::vector<std::uint32_t>& counts,
                   const std::vector<page_index>& more_pages,
                   const std::vector<std::uint32_t>& more_counts) {
  std::vector<page_index> out_pages;
  std::vector<std::uint32_t> out_counts;
  out_pages.reserve(pages.size() + more_pages.size());
  out_counts.reserve(pages.size() + more_pages.size());
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < pages.size() || j < more_pages.size()) {
    if (j == more_pages.size() || (i < pages.size() && pages[i] < more_pages[j])) {
      out_pages.push_back(pages[i]);
      out_counts.push_back(counts[i++]);
    } else if (i == pages.size() || more_pages[j] < pages[i]) {
      out_pages.push_back(more_pages[j]);
      out_counts.push_back(more_counts[j++]);
    } else {
      out_pages.push_back(pages[i]);
      out_counts.push_back(std::max(counts[i++], more_counts[j++]));
    }
  }
  pages = std::move(out_pages);
  counts = std::move(out_counts);
}

}  // namespace

page_text::read_status scan_index(int fd, const index_vocabulary& vocabulary,
                                  bool stop_at_punctuation, const page_text::word_rules& rules,
                                  page_filter& filter, index_scan_result& result,
                                  std::size_t block_size, std::string_view lead) {
  const std::uint32_t classes = page_text::word_count(vocabulary.classes);
  const std::size_t phrases = vocabulary.phrase_heading.size();
  result.class_found.assign(classes, 0);
  result.phrase_found.assign(phrases, 0);
  if (vocabulary.rules.each_keyword) {
    result.class_pages.resize(classes);
    result.phrase_pages.resize(phrases);
    result.class_counts.resize(classes);
    result.phrase_line_counts.resize(phrases);
  }
  result.spellings = make_spelling_counts(page_text::word_count(vocabulary.spelled));
  index_sink sink(vocabulary, stop_at_punctuation, filter, result);
  const page_text::read_status status =
      page_text::scan_page_text(fd, sink, rules, block_size, lead);
  sink.finish();
  result.text_pages = sink.text_pages();
  return status;
}

std::vector<index_entry> index_entries(const index_vocabulary& vocabulary,
                                       const index_scan_result& result) {
  struct counted {
    std::vector<page_index> pages;
    std::vector<std::uint32_t> counts;
  };
  std::map<std::string, counted> by_heading;
  auto add = [&by_heading](std::string_view heading, const page_list& pages,
                           const page_occurrences& counts) {
    if (pages.gaps.empty()) return;
    counted& entry = by_heading[std::string(heading)];
    if (entry.pages.empty()) {
      entry.pages = page_indexes(pages);
      entry.counts = occurrence_counts(counts);
    } else {
      merge_counted(entry.pages, entry.counts, page_indexes(pages), occurrence_counts(counts));
    }
  };
  for (page_text::word_id id = 0; id < result.phrases.pages.size(); ++id) {
    add(page_text::word_text(result.phrases.phrases, id), result.phrases.pages[id],
        result.phrase_counts[id]);
  }
  for (std::size_t id = 0; id < result.class_pages.size(); ++id) {
    add(vocabulary.class_heading[id], result.class_pages[id], result.class_counts[id]);
  }
  for (std::size_t id = 0; id < result.phrase_pages.size(); ++id) {
    add(vocabulary.phrase_heading[id], result.phrase_pages[id], result.phrase_line_counts[id]);
  }
  std::vector<index_entry> entries;
  entries.reserve(by_heading.size());
  for (auto& [heading, entry] : by_heading) {
    std::string display = vocabulary.rules.display_case
                              ? display_spelling(heading, vocabulary.spelled, result.spellings)
                              : heading;
    entries.push_back(
        {heading, std::move(display), std::move(entry.pages), std::move(entry.counts)});
  }
  return entries;
}

std::vector<index_entry> plain_entries(const keyword_pages& result) {
  std::vector<index_entry> entries;
  for (const page_text::word_id id : sorted_phrases(result)) {
    const std::string heading(page_text::word_text(result.phrases, id));
    entries.push_back({heading, heading, page_indexes(result.pages[id]), {}});
  }
  return entries;
}

}  // namespace leafcite
