// Term counting for the candidates report: every term of one word, and every
// run of two to four words that occurs twice or more or on a heading line,
// with the figures that the ranking weighs.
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
// is its own stem and shares it with nothing else. A word is a candidate
// when it occurs at all; a run when it occurs twice or more, or once on a
// heading line. The lines of running heads (running_heads.h of the page-text
// unit) are no occurrence of any term and end every run.
//
// The text is read twice after the running heads are found. The first
// reading counts every run in a run_filter; the second counts the words
// exactly, classifies every line, and counts exactly the runs that the
// filter lets through.
#ifndef TERMSIFT_TERM_COUNTS_H_
#define TERMSIFT_TERM_COUNTS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "chunked_vector.h"
#include "large_allocator.h"
#include "line_kinds.h"
#include "page_scan.h"
#include "run_filter.h"
#include "running_heads.h"
#include "term_rules.h"
#include "word_table.h"

namespace termsift {

inline constexpr std::size_t kMaxRunWords = 4;

// A count of a term's occurrences or pages, kept in 32 bits so that the
// tables of millions of terms take half the memory: an occurrence takes at
// least three bytes of text (a token of two and a white-space byte), so a
// count is exact for every input below 12 GiB; beyond, it stops at the
// largest value rather than wrap.
using term_count = std::uint32_t;

inline void count_one(term_count& n) { n += n != ~term_count{0} ? 1u : 0u; }

// What the ranking weighs about a term. Pages are numbered from 0.
struct term_figures {
  term_count occurrences = 0;
  term_count pages = 0;  // pages on which it occurs
  term_count first_page = 0;
  term_count last_page = 0;
  term_count furniture = 0;  // occurrences with a word on a furniture line
  term_count heading = 0;    // occurrences with a word on a heading line (and none on furniture)
  // Occurrences whose first word is capitalised: at a sentence start, and
  // elsewhere on a line that holds a stop word (running text).
  term_count capital_at_start = 0;
  term_count capital_in_prose = 0;
  term_count digit_cut = 0;  // occurrences with a word cut off from a digit ("10pt")
  term_count prose = 0;      // occurrences on a line that holds a stop word (running text)
  bool in_outline = false;   // (a run) it stands in a title of the PDF's outline
  // (A run) an occurrence on a heading line ends on it: one that goes on
  // from a heading line into the next is no heading run.
  bool ends_on_heading = false;
};

// A run is a candidate when it occurs twice, or once on a heading line or
// in an outline title; a word when it occurs at all.
inline bool is_run_candidate(const term_figures& f) {
  return f.occurrences >= 2 || f.ends_on_heading || (f.in_outline && f.occurrences > 0);
}

// The hashes of runs (run_hash), such as those of a PDF's outline titles.
using run_hash_set = std::unordered_set<std::uint64_t>;

// A term of one word: a stem, with its figures and the occurrences of each
// of its forms.
struct stem_term {
  term_figures figures;
  term_count forms[3] = {};  // by plural_form
  bool stop = false;         // a stop word, which is no term of its own
};

// A run of several words, counted exactly. Its forms are told apart by the
// plural forms of its words, two bits each, the first word lowest.
// Its hash (run_hash) is not kept: the stems' hashes make it again. Its
// first form is the form of its first occurrence; the other forms are in
// run_forms, and the first form has the occurrences they do not. So it
// takes 64 bytes, and a chunk of the runs table is two megabytes, one huge
// page, exactly: the small fields go into the bytes that the figures leave
// after their last flag.
struct run_term {
  [[no_unique_address]] term_figures figures;
  std::uint8_t size = 0;
  std::uint8_t first_form = 0;
  std::uint32_t more_forms = 0;  // index + 1 into run_forms, 0 for none
  std::uint32_t stems[kMaxRunWords] = {};
};
static_assert(sizeof(run_term) == 64);

struct run_form {
  std::uint8_t form = 0;
  term_count count = 0;
  std::uint32_t next = 0;  // index + 1 of the next form of the same run, 0 for none
};

// A spelling with a capital, as written: the token it is a spelling of.
struct spelling_count {
  std::uint32_t stem = 0;
  std::uint8_t form = 0;
  std::uint64_t count = 0;
};

// The runs of a chunk of the run table, as a power of two: 2^15 runs of 64
// bytes fill 2 MiB, a huge page (large_allocator.h). Fuzz builds set fewer
// (TERMSIFT_RUN_CHUNK_SHIFT), as they do for the read blocks (page_scan.h):
// a short input would otherwise map and clear a whole huge page, most of
// its time under AddressSanitizer, and its runs now cross chunk ends.
#ifdef TERMSIFT_RUN_CHUNK_SHIFT
inline constexpr std::size_t kRunChunkShift = TERMSIFT_RUN_CHUNK_SHIFT;
#else
inline constexpr std::size_t kRunChunkShift = 15;
#endif

// Everything the two readings learn.
struct term_counts {
  // The stem keys: the S-stem of a token that is not a stop word, "\x01"
  // and the token for a stop word, which so shares its stem with nothing.
  page_text::word_table stems;
  // The large arrays that are read at random places are mapped in huge
  // pages (large_allocator.h).
  template <class T>
  using large_vector = std::vector<T, page_text::large_allocator<T>>;
  large_vector<stem_term> stem_terms;  // by stem id
  // The runs the filter let through, in chunks: the table grows to millions
  // of runs, and a vector would hold its old and new arrays at once.
  chunked_vector<run_term, kRunChunkShift> runs;
  // Open addressing: index + 1 into runs, with bits of the run's hash above
  // it (see term_counts.cc), 0 for an empty slot.
  large_vector<std::uint32_t> run_slots;
  std::vector<run_form> run_forms;
  // When spellings are kept: every spelling with a capital. A token's other
  // occurrences are written in lower case.
  std::unordered_map<std::string, spelling_count> spellings;
  std::uint64_t page_count = 0;  // pages, as the word counting numbers them
  bool any_stop_word = false;
};

// The occurrences of the first form of `run` (see run_term).
term_count first_form_count(const term_counts& counts, const run_term& run);

// The token that `stem` and `form` make (plural_form, two bits).
std::string token_of(const term_counts& counts, std::uint32_t stem, std::uint8_t form);

// The hash of a run of stems, from the word-table hashes of its stem keys
// in order.
std::uint64_t run_hash(const std::uint64_t* stem_hashes, std::size_t count);

// The first reading: counts every run of `fd` in `filter`, the text cut by
// `rules`.
page_text::read_status count_runs(int fd, run_filter& filter,
                                  std::size_t block_size = page_text::kBlockSize,
                                  const term_rules& rules = byte_term_rules());

// The second reading of the same text: fills `counts` (which must be empty)
// using the filter of the first, the running heads `heads` (byte spans of
// the text read, as find_running_heads gives them), and the same `rules`.
// The runs of `outline_runs` (when given) are counted from one occurrence
// on, as those on heading lines are.
// With `keep_spellings` the spellings with a capital are counted too.
page_text::read_status count_terms(int fd, const run_filter& filter,
                                   const page_text::byte_spans& heads, bool keep_spellings,
                                   term_counts& counts,
                                   std::size_t block_size = page_text::kBlockSize,
                                   const term_rules& rules = byte_term_rules(),
                                   const run_hash_set* outline_runs = nullptr);

// The runs of the titles `titles`, each title a text of its own, cut by
// `rules` as the page text is.
run_hash_set runs_of_titles(const std::vector<std::string>& titles,
                            const term_rules& rules = byte_term_rules());

// The number of distinct counted words, "STOPWORD" among them: what the
// window size is tested against, as for every report style.
std::uint64_t distinct_counted_words(const term_counts& counts);

// The index + 1 in counts.runs of the run of `stems` (`count` of them), or 0
// when it was not counted.
std::size_t find_run_index(const term_counts& counts, const std::uint32_t* stems,
                           std::size_t count);

// The run of `stems` (`count` of them), or nullptr when it was not counted.
const run_term* find_run(const term_counts& counts, const std::uint32_t* stems, std::size_t count);

}  // namespace termsift

#endif  // TERMSIFT_TERM_COUNTS_H_
