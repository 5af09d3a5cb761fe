// Page text through the candidates report: both readings, the ranking and
// the report, under the byte rules and the Unicode rules.
//
// Input: the first byte chooses the options (bit 0 --details, bit 1
// --unicode, bit 2 the pipe or the block size, the rest a list length K and
// a block size), the rest is the page text. Checked for every input:
//   - every listed term obeys the term rules: one to four word tokens
//     separated by single blanks, no stop word at either end; under the
//     byte rules each word is lower-case ASCII letters at both ends, under
//     the Unicode rules valid UTF-8 that normalising leaves unchanged and
//     that is its own token, of two characters or more;
//   - the most probable first, equal ones in byte order, every
//     probability inside (0, 1); a run occurs twice or on a heading line;
//   - no line twice; a term of one word occurs at most as often as the
//     plain counter counts the tokens of its S-stem, and exactly as often
//     when the text has no running heads (which count for no term); pages,
//     first and last page lie inside the document;
//   - the distinct words and the pages are those of the plain counter;
//   - for inputs of even length, the list of K terms is the start of the
//     list of 1000 (ranking is most of each input's time: the other half
//     leave it out, so that a fuzzing run tries more inputs);
//   - the same report from a file as from a pipe (after a few bytes
//     already read, as the program reads them to tell a PDF) or, for the
//     other half of the inputs, as at a block size picked by the first byte.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "candidates.h"
#include "fuzz_support.h"
#include "plain_rules.h"
#include "plural_stem.h"
#include "running_heads.h"
#include "unicode_rules.h"
#include "word_rules.h"

namespace {

using termsift::candidate;
using termsift::term_counts;

// True when `word` is a word token of the byte rules: at least two bytes,
// a lower-case letter at both ends, no white space and no capital.
bool is_byte_word_token(std::string_view word) {
  if (word.size() < 2 || !(word.front() >= 'a' && word.front() <= 'z') ||
      !(word.back() >= 'a' && word.back() <= 'z')) {
    return false;
  }
  for (const char c : word) {
    const auto b = static_cast<unsigned char>(c);
    if (plain::is_white(b) || (b >= 'A' && b <= 'Z')) return false;
  }
  return true;
}

// True when `word` is a word token of the Unicode rules: valid UTF-8 that
// normalising leaves unchanged, its own token (no white space, a letter at
// both ends), two characters or more.
bool is_unicode_word_token(const std::string& word) {
  return page_text::is_normalised_utf8(word) && plain::unicode_token(word) == word &&
         plain::character_count(word) >= 2;
}

std::vector<std::string> split_blanks(const std::string& line) {
  std::vector<std::string> words;
  for (std::size_t from = 0;;) {
    const std::size_t blank = line.find(' ', from);
    words.push_back(line.substr(from, blank == std::string::npos ? blank : blank - from));
    if (blank == std::string::npos) break;
    from = blank + 1;
  }
  return words;
}

// The occurrences of the one-word term `word` by the plain counts: every
// token that is no stop word and has its S-stem.
std::uint64_t plain_occurrences(const plain::word_counts& expected, const std::string& word) {
  std::string buffer;
  const std::string stem(page_text::s_stem(word, buffer));
  std::uint64_t n = 0;
  for (const auto& [token, count] : expected.document) {
    std::string other;
    if (token != "STOPWORD" && page_text::s_stem(token, other) == stem) n += count;
  }
  return n;
}

struct report {
  std::string text;
  std::vector<candidate> terms;
};

report make_report(const term_counts& counts, std::uint64_t top, bool details) {
  report r;
  r.terms = termsift::rank_candidates(counts, top);
  if (details) termsift::find_spellings(counts, r.terms);
  fuzz::captured_output out;
  termsift::print_candidates(out.stream(), r.terms, details);
  r.text = out.text();
  return r;
}

// Checks the report `r` of `counts` line by line against the term rules
// and the plain counts.
void check_report(const report& r, const term_counts& counts, std::uint64_t top, bool details,
                  bool unicode, bool any_heads, const plain::word_counts& expected) {
  FUZZ_CHECK(r.text.starts_with("#candidates\n") && r.text.ends_with("\n\n"));
  std::set<std::string> seen;
  std::size_t lines = 0;
  std::size_t start = std::strlen("#candidates\n");
  for (std::size_t end; (end = r.text.find('\n', start)) != r.text.size() - 1; start = end + 1) {
    std::string line = r.text.substr(start, end - start);
    if (details) line = line.substr(0, line.find('\t'));
    FUZZ_CHECK(lines < r.terms.size() && line == r.terms[lines].text);
    FUZZ_CHECK(seen.insert(line).second);
    const std::vector<std::string> words = split_blanks(line);
    FUZZ_CHECK(words.size() >= 1 && words.size() <= termsift::kMaxRunWords);
    for (const std::string& word : words) {
      FUZZ_CHECK(unicode ? is_unicode_word_token(word) : is_byte_word_token(word));
    }
    FUZZ_CHECK(!plain::is_stop_word(words.front()) && !plain::is_stop_word(words.back()));
    const termsift::term_figures& f = r.terms[lines].figures;
    if (words.size() == 1) {
      const std::uint64_t plain_count = plain_occurrences(expected, line);
      FUZZ_CHECK(any_heads ? f.occurrences <= plain_count : f.occurrences == plain_count);
    }
    FUZZ_CHECK(f.occurrences >= 1 && f.pages >= 1 && f.pages <= f.occurrences);
    FUZZ_CHECK(f.first_page <= f.last_page && f.last_page < counts.page_count);
    const candidate& term = r.terms[lines];
    FUZZ_CHECK(term.size == 1 || termsift::is_run_candidate(f));
    FUZZ_CHECK(term.score > 0 && term.score < 1);
    FUZZ_CHECK(lines == 0 || r.terms[lines - 1].sum > term.sum ||
               (r.terms[lines - 1].sum == term.sum && r.terms[lines - 1].text < term.text));
    ++lines;
  }
  FUZZ_CHECK(lines <= top && lines == r.terms.size());
}

// The counts of `text` as the program makes them from a pipe: the first
// `lead` bytes as read already, the rest through the pipe.
void count_from_pipe(std::string_view text, std::size_t lead, const termsift::term_rules& rules,
                     bool details, term_counts& counts) {
  int ends[2];
  FUZZ_CHECK(::pipe(ends) == 0);
  // The input is at most a few hundred kilobytes: the pipe takes it whole.
  FUZZ_CHECK(::fcntl(ends[1], F_SETPIPE_SZ, static_cast<int>(text.size() + 4096)) >= 0 ||
             text.size() < 65536);
  for (std::size_t done = lead; done < text.size();) {
    const ssize_t n = ::write(ends[1], text.data() + done, text.size() - done);
    FUZZ_CHECK(n > 0);
    done += static_cast<std::size_t>(n);
  }
  ::close(ends[1]);
  FUZZ_CHECK(termsift::count_candidate_terms(ends[0], std::string(text.substr(0, lead)), rules,
                                             details, counts) == termsift::candidates_read::ok);
  ::close(ends[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::memory_file input("fuzz_candidates_input");
  if (size == 0) return 0;
  const unsigned char selector = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  input.fill(text);
  const bool details = (selector & 1) != 0;
  const bool unicode = (selector & 2) != 0;
  const bool piped = (selector & 4) != 0;
  const std::uint64_t top = 1 + (selector >> 3) % 32;
  const termsift::term_rules rules =
      termsift::make_term_rules(*page_text::make_word_rules(unicode, {}), nullptr);
  const plain::word_counts expected =
      unicode ? plain::count_unicode_words(text) : plain::count_words(text);

  page_text::byte_spans heads;
  FUZZ_CHECK(page_text::find_running_heads(input.fd(), page_text::word_rules{.unicode = unicode},
                                           heads) == page_text::read_status::ok);
  input.rewind();
  const bool any_heads = !heads.empty();
  term_counts counts;
  FUZZ_CHECK(termsift::count_candidate_terms(input.fd(), "", rules, details, counts) ==
             termsift::candidates_read::ok);
  FUZZ_CHECK(termsift::distinct_counted_words(counts) == expected.document.size());
  FUZZ_CHECK(counts.page_count == expected.pages.size());
  const report full = make_report(counts, 1000, details);
  check_report(full, counts, 1000, details, unicode, any_heads, expected);

  // --top=K lists the first K lines of the longer list.
  if (size % 2 == 0) {
    const report first = make_report(counts, top, details);
    check_report(first, counts, top, details, unicode, any_heads, expected);
    FUZZ_CHECK(full.text.starts_with(first.text.substr(0, first.text.size() - 1)));
    FUZZ_CHECK(first.terms.size() == std::min<std::size_t>(top, full.terms.size()));
  }

  if (piped) {
    term_counts from_pipe;
    count_from_pipe(text, std::min<std::size_t>(text.size(), 5), rules, details, from_pipe);
    FUZZ_CHECK(make_report(from_pipe, 1000, details).text == full.text);
  } else {
    const std::size_t block_size = fuzz::small_block_size(1 + (selector >> 3) % 61, text.size());
    term_counts blocks;
    termsift::run_filter filter(text.size());
    input.rewind();
    FUZZ_CHECK(termsift::count_runs(input.fd(), filter, block_size, rules) ==
               page_text::read_status::ok);
    input.rewind();
    FUZZ_CHECK(termsift::count_terms(input.fd(), filter, heads, details, blocks, block_size,
                                     rules) == page_text::read_status::ok);
    FUZZ_CHECK(make_report(blocks, 1000, details).text == full.text);
  }
  return 0;
}
