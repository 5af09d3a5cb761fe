// Term counting for the candidates report: every term of one word and every
// run of two to four words that occurs three times or more, with the
// figures that the ranking weighs.
//
// Terms. A term of one word is a word token of at least two bytes that is
// not a stop word. A run is two to four tokens that stand next to each
// other on one page, each after a single white-space byte (or a CR LF
// pair), not cut by punctuation (a raw word with bytes before its first
// letter begins a new run, one with bytes after its last letter ends the
// run after its token), and that begins and ends with a word that is not a
// stop word; a stop word may stand inside. A raw word whose token is
// shorter than two bytes ends a run. Terms whose words have the same S-stems
// (term_words.h) are one term, counted with all of its forms; a stop word
// is its own stem and shares it with nothing else. A term is listed when it
// occurs at least three times.
//
// The text is read twice. The first reading counts every run in a
// run_filter and finds the running heads; the second counts the words
// exactly, classifies every line, and counts exactly the runs that the
// filter lets through.
#ifndef TERMSIFT_TERM_COUNTS_H_
#define TERMSIFT_TERM_COUNTS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "line_kinds.h"
#include "page_scan.h"
#include "run_filter.h"
#include "word_table.h"

namespace termsift {

inline constexpr std::size_t kMaxRunWords = 4;

// What the ranking weighs about a term. Pages are numbered from 0.
struct term_figures {
  std::uint64_t occurrences = 0;
  std::uint64_t pages = 0;  // pages on which it occurs
  std::uint64_t first_page = 0;
  std::uint64_t last_page = 0;
  std::uint64_t furniture = 0;  // occurrences with a word on a furniture line
  std::uint64_t heading = 0;    // occurrences with a word on a heading line (and none on furniture)
  // Occurrences whose first word is capitalised: at a sentence start, and
  // elsewhere on a line that holds a stop word (running text).
  std::uint64_t capital_at_start = 0;
  std::uint64_t capital_in_prose = 0;
  std::uint64_t digit_cut = 0;  // occurrences with a word cut off from a digit ("10pt")
};

// A run of several words, counted exactly.
struct run_term {
  std::uint32_t stems[kMaxRunWords] = {};
  std::uint32_t size = 0;
  std::uint64_t hash = 0;
  term_figures figures;
  std::uint32_t first_form = 0;  // index into run_forms; forms are chained by `next`
};

// One form of a run: its tokens as written (lower-cased).
struct run_form {
  page_text::word_id tokens[kMaxRunWords] = {};
  std::uint64_t count = 0;
  std::uint32_t next = 0;  // index + 1 of the next form of the same run, 0 for none
};

// Everything the two readings learn.
struct term_counts {
  page_text::word_table tokens;             // every token of two bytes or more, stop words too
  std::vector<std::uint32_t> stem_of;       // by token id
  std::vector<std::uint64_t> token_counts;  // by token id
  std::vector<bool> token_is_stop;          // by token id
  page_text::word_table stems;              // stem keys ("\x01" + token for a stop word)
  std::vector<std::uint64_t> stem_hashes;   // by stem id
  std::vector<term_figures> stem_figures;   // by stem id: the terms of one word
  std::vector<run_term> runs;               // the runs the filter let through
  std::vector<std::uint32_t> run_slots;     // open addressing: index + 1 into runs, 0 empty
  std::vector<run_form> run_forms;
  // When spellings are kept: every spelling with a capital, with its token
  // and count. A token's other occurrences are written in lower case.
  std::unordered_map<std::string, std::pair<page_text::word_id, std::uint64_t>> spellings;
  std::uint64_t page_count = 0;  // pages, as the word counting numbers them
  bool any_stop_word = false;
};

// The hash of a stem key, as both readings compute it from the token: the
// S-stem of a token that is not a stop word, the token itself with a salt
// for a stop word.
std::uint64_t stem_hash(std::string_view token, bool stop_word);

// The hash of a run of stems, from the hashes of its stems in order.
std::uint64_t run_hash(const std::uint64_t* stem_hashes, std::size_t count);

// The first reading: counts every run of `fd` in `filter` and the
// running-head keys of every page in `heads`.
page_text::read_status count_runs(int fd, run_filter& filter, running_heads& heads,
                                  std::size_t block_size = page_text::kBlockSize);

// The second reading of the same text: fills `counts` (which must be empty)
// using the filter and running heads of the first. With `keep_spellings`
// the spellings with a capital are counted too.
page_text::read_status count_terms(int fd, const run_filter& filter, const running_heads& heads,
                                   bool keep_spellings, term_counts& counts,
                                   std::size_t block_size = page_text::kBlockSize);

// The number of distinct counted words, "STOPWORD" among them: what the
// window size is tested against, as for every report style.
std::uint64_t distinct_counted_words(const term_counts& counts);

// The run of `stems` (`count` of them), or nullptr when it was not counted.
const run_term* find_run(const term_counts& counts, const std::uint32_t* stems, std::size_t count);

}  // namespace termsift

#endif  // TERMSIFT_TERM_COUNTS_H_
