// Page text through the candidates' two readings, read in different ways:
// the counts that the report is ranked from must not depend on how the
// text comes in.
//
// Input: fuzz_candidates' (the first byte chooses the options: bit 0
// --details, which keeps the spellings, bit 1 --unicode, bit 2 the pipe or
// the block size, the rest a block size), the rest is the page text.
// Checked for every input: the counts from a file equal, field by field,
// those from a pipe after a few bytes already read (as the program reads
// them to tell a PDF) or, for the other half of the inputs, those read at a
// small block size picked by the first byte. The report is ranked and
// printed from the counts alone, so that equal counts give the same report
// byte for byte; ranking twice would cost most of each input's time.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "candidates.h"
#include "fuzz_support.h"
#include "running_heads.h"
#include "word_rules.h"

namespace {

using termsift::term_counts;

// The structures compared field by field below, by their sizes: a field
// added to one of them fails the build here until it is compared too.
static_assert(sizeof(termsift::term_figures) == 44);
static_assert(sizeof(termsift::stem_term) == 60);
static_assert(sizeof(termsift::run_term) == 64);
static_assert(sizeof(termsift::run_form) == 12);
static_assert(sizeof(termsift::spelling_count) == 16);

bool same_figures(const termsift::term_figures& a, const termsift::term_figures& b) {
  return a.occurrences == b.occurrences && a.pages == b.pages && a.first_page == b.first_page &&
         a.last_page == b.last_page && a.furniture == b.furniture && a.heading == b.heading &&
         a.capital_at_start == b.capital_at_start && a.capital_in_prose == b.capital_in_prose &&
         a.digit_cut == b.digit_cut && a.prose == b.prose && a.in_outline == b.in_outline &&
         a.ends_on_heading == b.ends_on_heading;
}

// Everything of `a` and `b` that ranking and printing read: the stems (by
// id) with their figures and forms, the runs in the order counted with
// their figures, forms and stems, the spellings, the pages.
void check_same_counts(const term_counts& a, const term_counts& b) {
  FUZZ_CHECK(a.page_count == b.page_count && a.any_stop_word == b.any_stop_word);
  const std::uint32_t stems = page_text::word_count(a.stems);
  FUZZ_CHECK(page_text::word_count(b.stems) == stems);
  FUZZ_CHECK(a.stem_terms.size() == b.stem_terms.size());
  for (std::uint32_t id = 0; id < stems; ++id) {
    FUZZ_CHECK(page_text::word_text(a.stems, id) == page_text::word_text(b.stems, id));
  }
  for (std::size_t i = 0; i < a.stem_terms.size(); ++i) {
    const termsift::stem_term& x = a.stem_terms[i];
    const termsift::stem_term& y = b.stem_terms[i];
    FUZZ_CHECK(same_figures(x.figures, y.figures) && x.stop == y.stop);
    for (int f = 0; f < 3; ++f) FUZZ_CHECK(x.forms[f] == y.forms[f]);
  }
  FUZZ_CHECK(a.runs.size() == b.runs.size());
  for (std::size_t i = 0; i < a.runs.size(); ++i) {
    const termsift::run_term& x = a.runs[i];
    const termsift::run_term& y = b.runs[i];
    FUZZ_CHECK(same_figures(x.figures, y.figures) && x.size == y.size &&
               x.first_form == y.first_form && x.more_forms == y.more_forms);
    for (std::size_t k = 0; k < termsift::kMaxRunWords; ++k) FUZZ_CHECK(x.stems[k] == y.stems[k]);
  }
  FUZZ_CHECK(a.run_forms.size() == b.run_forms.size());
  for (std::size_t i = 0; i < a.run_forms.size(); ++i) {
    FUZZ_CHECK(a.run_forms[i].form == b.run_forms[i].form &&
               a.run_forms[i].count == b.run_forms[i].count &&
               a.run_forms[i].next == b.run_forms[i].next);
  }
  FUZZ_CHECK(a.spellings.size() == b.spellings.size());
  for (const auto& [spelling, x] : a.spellings) {
    const auto it = b.spellings.find(spelling);
    FUZZ_CHECK(it != b.spellings.end());
    FUZZ_CHECK(it->second.stem == x.stem && it->second.form == x.form &&
               it->second.count == x.count);
  }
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
  static fuzz::memory_file input("fuzz_candidates_reading_input");
  if (size == 0) return 0;
  const unsigned char selector = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  input.fill(text);
  const bool details = (selector & 1) != 0;
  const bool unicode = (selector & 2) != 0;
  const bool piped = (selector & 4) != 0;
  const termsift::term_rules rules =
      termsift::make_term_rules(*page_text::make_word_rules(unicode, {}), nullptr);

  term_counts counts;
  FUZZ_CHECK(termsift::count_candidate_terms(input.fd(), "", rules, details, counts) ==
             termsift::candidates_read::ok);
  if (piped) {
    term_counts from_pipe;
    count_from_pipe(text, std::min<std::size_t>(text.size(), 5), rules, details, from_pipe);
    check_same_counts(from_pipe, counts);
  } else {
    page_text::byte_spans heads;
    input.rewind();
    FUZZ_CHECK(page_text::find_running_heads(input.fd(), page_text::word_rules{.unicode = unicode},
                                             heads) == page_text::read_status::ok);
    const std::size_t block_size = fuzz::small_block_size(1 + (selector >> 3) % 61, text.size());
    term_counts blocks;
    termsift::run_filter filter(text.size());
    input.rewind();
    FUZZ_CHECK(termsift::count_runs(input.fd(), filter, block_size, rules) ==
               page_text::read_status::ok);
    input.rewind();
    FUZZ_CHECK(termsift::count_terms(input.fd(), filter, heads, details, blocks, block_size,
                                     rules) == page_text::read_status::ok);
    check_same_counts(blocks, counts);
  }
  return 0;
}
