#include "index_scanner.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <map>
#include <span>

#include "key_filter.h"
#include "page_tally.h"
#include "page_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace leafcite {

namespace {

class index_sink {
  // What a key is to the scan: the key of a class, a word of the lines of
  // several words, or both. Every key is in one table, so that a token
  // costs one look-up.
  struct key_use {
    page_text::word_id class_id = page_text::kNoWord;
    page_text::word_id phrase_word = page_text::kNoWord;
  };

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
        lines_(result.page_evidence),
        runs_(!vocabulary.rules.terms_only),
        match_phrases_(vocabulary.rules.each_keyword && !vocabulary.phrase_heading.empty()),
        filter_(filter),
        result_(result),
        ring_(std::size_t{1} << ring_bits(vocabulary.phrases.max_depth)),
        key_bits_(page_text::word_count(vocabulary.classes) +
                  page_text::word_count(vocabulary.phrase_words)),
        key_heads_(3 * (page_text::word_count(vocabulary.classes) +
                        page_text::word_count(vocabulary.phrase_words))) {
    for (page_text::word_id id = 0; id < page_text::word_count(v_.classes); ++id) {
      use_of(page_text::word_text(v_.classes, id)).class_id = id;
    }
    for (page_text::word_id id = 0; id < page_text::word_count(v_.phrase_words); ++id) {
      use_of(page_text::word_text(v_.phrase_words, id)).phrase_word = id;
    }
    for (page_text::word_id k = 0; k < page_text::word_count(keys_); ++k) {
      const std::string_view key = page_text::word_text(keys_, k);
      key_bits_.add(page_text::key_of(key).hash());
      // The tokens whose key is `key`: itself and, with --fold-plurals,
      // the plurals whose S-stem it is (plural_stem.h).
      key_heads_.add(head_hash(key));
      if (fold_) {
        key_heads_.add(head_hash(std::string(key) + 's'));
        if (!key.empty() && key.back() == 'y') {
          key_heads_.add(head_hash(std::string(key.substr(0, key.size() - 1)) + "ies"));
        }
      }
    }
  }

  // The pages are counted before the filter blanks what is not scanned.
  void on_block(char* data, std::size_t size) {
    tally_.add(data, size);
    if (!filter_.empty()) filter_.apply(data, size);
    if (lines_) line_reader_.add(data, size);
  }

  std::uint64_t text_pages() const { return tally_.pages(); }

  void on_formfeed() {
    if (lines_) end_page();
    ++page_;
  }

  void on_line_end() {
    if (!lines_) return;
    ++line_;
    if (line_has_word_) ++rank_;
    line_has_word_ = false;
  }

  // Under the Unicode rules the spellings come as the text has them,
  // beside the normalised tokens.
  bool wants_spelling() const { return spell_; }

  // An empty token (two white-space bytes in a row) is told in the scan's
  // own loop, without a call: it ends the run of keywords and the
  // matcher's progress.
  [[gnu::always_inline]] void on_word(std::string_view token, page_text::word_cuts cuts) {
    if (token.empty()) {
      if (!phrase_.empty()) finish_run();
      state_ = 0;
      return;
    }
    on_word(token, cuts, token);
  }

  // `token` as the rules make it, `spelling` as the text spells it. Most
  // tokens are no key and take a few steps.
  [[gnu::noinline]] void on_word(std::string_view token, page_text::word_cuts cuts,
                                 std::string_view spelling) {
    if (token.empty()) {
      if (!phrase_.empty()) finish_run();
      state_ = 0;
      return;
    }
    if (lines_) {
      line_has_word_ = true;
      ++page_words_;
    }
    bool inner_break = false;
    const std::string_view lower = lower_case(token, inner_break);
    // The first bytes tell most tokens that are no key before their stem
    // and key are made.
    const page_text::word_id k = key_heads_.may_hold(padded_head_hash(lower))
                                     ? find_key(match_key(lower, fold_, stem_))
                                     : page_text::kNoWord;
    if (k == page_text::kNoWord) {
      // A token of no key, as most are: it ends the run of keywords and
      // sends the matcher of the lines back to its root; only its parts
      // can be classes.
      if (!phrase_.empty()) finish_run();
      if (inner_break && lines_ && each_) count_parts(lower);
      state_ = 0;
      return;
    }
    on_key(lower, inner_break, key_uses_[k], cuts, spelling);
  }

  void finish() {
    if (!phrase_.empty()) finish_run();
    if (lines_) {
      line_reader_.finish();
      end_page();
      result_.page_shapes = line_reader_.pages();
    }
  }

 private:
  // `token` lower-cased, in lower_, with sixteen readable bytes after it;
  // `inner_break` tells whether it holds a byte below 0x80 that is no
  // letter. Sixteen or eight bytes at a time: the scanner leaves at least
  // sixteen readable bytes after every token.
  std::string_view lower_case(std::string_view token, bool& inner_break) {
    const std::size_t n = token.size();
    if (lower_.size() < n + 16) lower_.resize(n + 16);
    char* const out = lower_.data();
#if defined(__SSE2__)
    if (n <= 16) {
      // Sixteen bytes at once. Compared as signed, bytes from 0x80 on are
      // below every letter and stay as they are.
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(token.data()));
      const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('A' - 1)),
                                          _mm_cmplt_epi8(x, _mm_set1_epi8('Z' + 1)));
      const __m128i lower = _mm_or_si128(x, _mm_and_si128(upper, _mm_set1_epi8(0x20)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), lower);
      const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                           _mm_cmplt_epi8(lower, _mm_set1_epi8('z' + 1)));
      // A byte below 0x80 that is no letter has neither high bit.
      const auto kept = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(letter, lower)));
      const unsigned token_bits = (1u << n) - 1;
      part_bytes_ = kept & token_bits;
      inner_break = part_bytes_ != token_bits;
      return {out, n};
    }
#endif
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    std::uint64_t breaks = 0;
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
      // The same for 'a'..'z' in the lower-cased bytes; a byte below 0x80
      // that is none of them is a break. The bytes after the token are
      // masked off.
      const std::uint64_t lower7 = x & (0x7F * kOnes);
      const std::uint64_t letter =
          (lower7 + (0x80 - 'a') * kOnes) & ~(lower7 + (0x80 - 'z' - 1) * kOnes) & (0x80 * kOnes);
      std::uint64_t found = ~(letter | x) & (0x80 * kOnes);
      if (n - i < 8) {
        static_assert(std::endian::native == std::endian::little);
        found &= (std::uint64_t{1} << (8 * (n - i))) - 1;
      }
      breaks |= found;
    }
    inner_break = breaks != 0;
    return {out, n};
  }

  // The place in keys_ of `key`, the token in lower_ or its S-stem, or a
  // part of the token; kNoWord for most tokens, told by key_bits_ alone. A
  // key in lower_ (the token, the token without its last "s", a part) has
  // the sixteen readable bytes after it that key_of_padded loads.
  [[gnu::always_inline]] page_text::word_id find_key(std::string_view key) const {
    const char* const start = lower_.data();
    const bool padded = std::less_equal<>()(start, key.data()) &&
                        std::less_equal<>()(key.data() + key.size() + 16, start + lower_.size());
    const page_text::word_key k = padded ? page_text::key_of_padded(key) : page_text::key_of(key);
    if (!key_bits_.may_hold(k.hash())) return page_text::kNoWord;
    return keys_.find(key, k);
  }

  // A hash of the first four bytes of `word` (zero-padded), the same for
  // every word that begins with them.
  static std::uint64_t hash_of_head(std::uint32_t head) {
    return (head | std::uint64_t{1} << 32) * 0x9E3779B97F4A7C15ULL;
  }
  static std::uint64_t head_hash(std::string_view word) {
    std::uint32_t head = 0;
    std::memcpy(&head, word.data(), std::min<std::size_t>(word.size(), 4));
    return hash_of_head(head);
  }
  // head_hash of a non-empty token, or part of one, in lower_, which has
  // sixteen readable bytes after it.
  static std::uint64_t padded_head_hash(std::string_view word) {
    std::uint32_t head;
    std::memcpy(&head, word.data(), 4);
    static_assert(std::endian::native == std::endian::little);
    if (word.size() < 4) head &= (std::uint32_t{1} << (8 * word.size())) - 1;
    return hash_of_head(head);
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
    ring_[tokens_ & (ring_.size() - 1)] = {page_, line_, rank_};
    state_ = matcher_step(v_.phrases, state_, word);
    for_each_match(v_.phrases, state_, [&](std::uint32_t phrase, std::uint32_t depth) {
      result_.phrase_found[phrase] = 1;
      const place& start = ring_[(tokens_ - depth + 1) & (ring_.size() - 1)];
      count_occurrence(result_.phrase_line_counts[phrase], result_.phrase_pages[phrase],
                       start.page);
      add_page(result_.phrase_pages[phrase], start.page);
      if (lines_) note(kLine, phrase, start.page, start.line, start.rank);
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
    if (lines_) note(kPhrase, id, phrase_page_, phrase_line_, phrase_rank_);
    phrase_.clear();
    last_added_ = page_text::kNoWord;
  }

  // The rest of on_word for a token `lower` that is a key, used as `use`:
  // out of line, since few tokens are.
  [[gnu::noinline]] void on_key(std::string_view lower, bool inner_break, key_use use,
                                page_text::word_cuts cuts, std::string_view spelling) {
    const bool cut_before = stop_ && cuts.before;
    const bool cut_after = stop_ && cuts.after;
    if (cut_before && !phrase_.empty()) finish_run();
    const page_text::word_id id = use.class_id;
    if (id != page_text::kNoWord) {
      result_.class_found[id] = 1;
      if (each_) {
        count_occurrence(result_.class_counts[id], result_.class_pages[id], page_);
        add_page(result_.class_pages[id], page_);
        if (lines_) note(kClass, id, page_, line_, rank_);
      }
      if (runs_ && id != last_added_) {
        if (phrase_.empty()) {
          phrase_page_ = page_;
          phrase_line_ = line_;
          phrase_rank_ = rank_;
        } else {
          phrase_.push_back(' ');
        }
        phrase_.append(v_.class_heading[id]);
        last_added_ = id;
      }
    } else {
      if (inner_break && lines_ && each_) count_parts(lower);
      if (!phrase_.empty()) finish_run();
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

  // Where a token stands: its page, its line on the page, and the lines
  // with words before it there.
  struct place {
    page_index page = 0;
    std::uint32_t line = 0;
    std::uint32_t rank = 0;
  };
  enum list_kind : std::uint8_t { kPhrase, kClass, kLine };
  // An occurrence whose marks wait for the end of its page, when the
  // page's heading lines are known.
  struct pending_mark {
    list_kind kind;
    std::uint32_t id;
    place where;
  };

  void note(list_kind kind, std::uint32_t id, page_index page, std::uint32_t line,
            std::uint32_t rank) {
    pending_.push_back({kind, id, {page, line, rank}});
  }

  void count_loose(page_text::word_id id) {
    count_occurrence(result_.class_loose_counts[id], result_.class_loose_pages[id], page_);
    add_page(result_.class_loose_pages[id], page_);
  }

  // The loose occurrences beyond a class's tokens, in a token that is no
  // class and holds a break (lower_case): each of its parts
  // between bytes that are neither letters nor from 0x80 on («alias» in
  // «alias{name», «seek» in «seek(file») that is a class.
  void count_parts(std::string_view lower) {
#if defined(__SSE2__)
    if (lower.size() <= 16) {
      // The parts are the runs of bits of part_bytes_.
      unsigned bits = part_bytes_;
      while (bits != 0) {
        const auto start = static_cast<unsigned>(std::countr_zero(bits));
        const auto size = static_cast<unsigned>(std::countr_one(bits >> start));
        bits &= ~(((1u << size) - 1) << start);
        count_part(lower.substr(start, size));
      }
      return;
    }
#endif
    auto part_byte = [](char c) {
      const auto b = static_cast<unsigned char>(c);
      return page_text::is_letter(b) || b >= 0x80;
    };
    std::size_t i = 0;
    while (i < lower.size()) {
      while (i < lower.size() && !part_byte(lower[i])) ++i;
      const std::size_t start = i;
      while (i < lower.size() && part_byte(lower[i])) ++i;
      if (i != start) count_part(lower.substr(start, i - start));
    }
  }

  // Counts the part `part` of a token when it is a class (every class's key
  // is one of keys_, used as that class).
  void count_part(std::string_view part) {
    if (!key_heads_.may_hold(padded_head_hash(part))) return;
    const page_text::word_id k = find_key(match_key(part, fold_, part_stem_));
    if (k != page_text::kNoWord && key_uses_[k].class_id != page_text::kNoWord) {
      count_loose(key_uses_[k].class_id);
    }
  }

  // Marks the occurrences of the page that ends (an occurrence noted after
  // its page ended, a run over a formfeed, stays unmarked) and counts its
  // tokens.
  void end_page() {
    const std::span<const line_place> headings = line_reader_.headings_on(page_);
    for (const pending_mark& p : pending_) {
      if (p.where.page != page_) continue;
      const bool heading = std::any_of(headings.begin(), headings.end(), [&p](const line_place& h) {
        return h.line == p.where.line;
      });
      page_occurrences& counts = p.kind == kPhrase  ? result_.phrase_counts[p.id]
                                 : p.kind == kClass ? result_.class_counts[p.id]
                                                    : result_.phrase_line_counts[p.id];
      mark_occurrence(counts, heading, p.where.rank);
    }
    pending_.clear();
    result_.page_words.push_back(page_words_);
    page_words_ = 0;
    line_ = 0;
    rank_ = 0;
    line_has_word_ = false;
  }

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
  const bool lines_;
  const bool runs_;  // runs of keywords are recorded as phrases
  const bool match_phrases_;
  page_filter& filter_;
  index_scan_result& result_;
  std::string lower_;
  unsigned part_bytes_ = 0;  // of a token of up to sixteen bytes: its bytes of parts
  std::string stem_;
  std::string part_stem_;
  std::string phrase_;
  page_index page_ = 0;
  page_index phrase_page_ = 0;
  std::uint32_t phrase_line_ = 0;
  std::uint32_t phrase_rank_ = 0;
  std::uint32_t line_ = 0;  // of the token in hand, on its page
  std::uint32_t rank_ = 0;  // lines with words before it on its page
  bool line_has_word_ = false;
  std::uint32_t page_words_ = 0;
  std::vector<pending_mark> pending_;
  page_line_reader line_reader_;
  page_text::word_id last_added_ = page_text::kNoWord;
  std::uint32_t state_ = 0;  // of the phrase matcher
  std::uint64_t tokens_ = 0;
  std::vector<place> ring_;  // the places of the last tokens, by token count
  page_text::page_tally tally_;
  key_filter key_bits_;   // of the keys of keys_
  key_filter key_heads_;  // of the first bytes of the tokens of those keys
};

// An entry's pages with their counts and marks, in step.
struct counted_pages {
  std::vector<page_index> pages;
  std::vector<std::uint32_t> counts;
  std::vector<std::uint8_t> marks;
  std::vector<std::uint32_t> loose;  // with page evidence, filled for every entry
};

// The marks of one page found by two lists: the places of both, the lower
// line rank.
std::uint8_t merged_marks(std::uint8_t a, std::uint8_t b) {
  namespace m = occurrence_mark;
  const std::uint8_t rank = std::min(m::line_rank(a), m::line_rank(b));
  return static_cast<std::uint8_t>(((a | b) & (m::kHeading | m::kText)) | (rank << m::kRankShift));
}

// The pages of both, each with the larger of its counts.
counted_pages merged(const counted_pages& a, const counted_pages& b) {
  counted_pages out;
  const std::size_t n = a.pages.size() + b.pages.size();
  out.pages.reserve(n);
  out.counts.reserve(n);
  out.marks.reserve(n);
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.pages.size() || j < b.pages.size()) {
    if (j == b.pages.size() || (i < a.pages.size() && a.pages[i] < b.pages[j])) {
      out.pages.push_back(a.pages[i]);
      out.counts.push_back(a.counts[i]);
      out.marks.push_back(a.marks[i++]);
    } else if (i == a.pages.size() || b.pages[j] < a.pages[i]) {
      out.pages.push_back(b.pages[j]);
      out.counts.push_back(b.counts[j]);
      out.marks.push_back(b.marks[j++]);
    } else {
      out.pages.push_back(a.pages[i]);
      out.counts.push_back(std::max(a.counts[i], b.counts[j]));
      out.marks.push_back(merged_marks(a.marks[i++], b.marks[j++]));
    }
  }
  return out;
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
    if (result.page_evidence) {
      result.class_loose_pages.resize(classes);
      result.class_loose_counts.resize(classes);
    }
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
                                       const index_scan_result& result,
                                       const std::function<void(index_entry&)>& each) {
  // The lists of each heading, expanded one heading at a time, so that only
  // one entry's pages are held whole at once (with `each` cutting them).
  struct list_ref {
    const page_list* pages;
    const page_occurrences* counts;
  };
  struct sources {
    std::vector<list_ref> lists;
    std::size_t loose_class = ~std::size_t{0};  // the class whose loose counts it takes
  };
  std::map<std::string_view, sources> by_heading;
  auto add = [&by_heading](std::string_view heading, const page_list& pages,
                           const page_occurrences& counts) {
    if (pages.gaps.empty()) return;
    by_heading[heading].lists.push_back({&pages, &counts});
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
  for (std::size_t id = 0; id < result.class_loose_pages.size(); ++id) {
    const auto found = by_heading.find(vocabulary.class_heading[id]);
    if (found != by_heading.end()) found->second.loose_class = id;
  }

  std::vector<index_entry> entries;
  entries.reserve(by_heading.size());
  for (const auto& [heading, from] : by_heading) {
    counted_pages entry;
    for (const list_ref& list : from.lists) {
      counted_pages found{page_indexes(*list.pages),
                          occurrence_counts(*list.counts),
                          occurrence_marks(*list.counts),
                          {}};
      entry = entry.pages.empty() ? std::move(found) : merged(entry, found);
    }
    // The loose occurrences of each class's heading on the entry's pages:
    // the entry's own and those in parts of other tokens; an entry of no
    // class has its own alone.
    if (from.loose_class != ~std::size_t{0}) {
      const std::vector<page_index> pages =
          page_indexes(result.class_loose_pages[from.loose_class]);
      const std::vector<std::uint32_t> counts =
          occurrence_counts(result.class_loose_counts[from.loose_class]);
      entry.loose.assign(entry.pages.size(), 0);
      std::size_t j = 0;
      for (std::size_t i = 0; i < entry.pages.size(); ++i) {
        while (j < pages.size() && pages[j] < entry.pages[i]) ++j;
        const std::uint64_t parts = j < pages.size() && pages[j] == entry.pages[i] ? counts[j] : 0;
        entry.loose[i] = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(entry.counts[i] + parts, ~std::uint32_t{0}));
      }
    }
    std::string display = vocabulary.rules.display_case
                              ? display_spelling(heading, vocabulary.spelled, result.spellings)
                              : std::string(heading);
    if (result.page_evidence && entry.loose.empty()) entry.loose = entry.counts;
    entries.push_back({std::string(heading), std::move(display), std::move(entry.pages),
                       std::move(entry.counts), std::move(entry.marks), std::move(entry.loose), 0});
    if (each) each(entries.back());
  }
  return entries;
}

std::vector<index_entry> plain_entries(const keyword_pages& result) {
  std::vector<index_entry> entries;
  for (const page_text::word_id id : sorted_phrases(result)) {
    const std::string heading(page_text::word_text(result.phrases, id));
    entries.push_back({heading, heading, page_indexes(result.pages[id]), {}, {}, {}, 0});
  }
  return entries;
}

}  // namespace leafcite
