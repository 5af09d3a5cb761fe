// Page text through word counting, keyword selection and the reading order
// under the Unicode rules (--unicode).
//
// Input: as fuzz_termsift's, the first byte chooses the window size and the
// read size, the rest is the page text. Checked for every input:
//   - the counts equal those of a plain counter character by character
//     (utf8proc's classes and normalisation are the only parts it shares
//     with the program), at the read size of the first byte, and every
//     document count is the sum of the word's page counts;
//   - the selection equals the plain window-by-window selection, every
//     keyword valid UTF-8 of at least two characters that normalising
//     leaves as it is;
//   - the reading_order_repeat report equals a plain one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "keyword_selection.h"
#include "plain_rules.h"
#include "reports.h"
#include "termsift_checks.h"
#include "word_counts.h"

namespace {

using fuzz::check_counts;
using fuzz::window_size;
using termsift::counted_text;

// Under the Unicode rules: the counts equal those of a plain counter
// character by character, at the input's block size as at the default; the
// selection equals the plain one; every keyword printed is valid UTF-8 of
// at least two characters that normalising leaves as it is; the
// reading_order_repeat report equals a plain one.
void check_unicode(fuzz::memory_file& input, std::string_view text, unsigned char selector) {
  const page_text::word_rules rules = *page_text::make_word_rules(true, {});
  counted_text counted = termsift::make_counted_text();
  input.rewind();
  FUZZ_CHECK(
      termsift::count_page_words(
          input.fd(), counted,
          {.block_size = fuzz::small_block_size(1 + selector % 97, text.size()), .rules = &rules})
          .read == page_text::read_status::ok);
  // The plain tokens in order, for the reading order below: one plain
  // reading, as it costs more than the program's.
  std::vector<std::string> tokens;
  const plain::word_counts expected = plain::count_unicode_words(text, &tokens);
  check_counts(counted, expected);

  const std::uint64_t window = window_size(selector, counted.pages.page_count());
  termsift::keywords_by_count by_count;
  termsift::keyword_set keywords;
  FUZZ_CHECK(termsift::select_keywords(counted, window, by_count, keywords));
  FUZZ_CHECK(by_count == plain::select_keywords(expected, window));
  for (const std::string& keyword : keywords) {
    if (keyword == "STOPWORD") continue;
    FUZZ_CHECK(page_text::is_normalised_utf8(keyword));
    FUZZ_CHECK(page_text::count_characters(keyword) >= 2);
  }

  fuzz::captured_output out;
  input.rewind();
  FUZZ_CHECK(termsift::print_reading_order(input.fd(), out.stream(), keywords, true, rules) ==
             page_text::read_status::ok);
  std::string line;
  std::string last;
  for (const std::string& token : tokens) {
    if (token == last || keywords.count(token) == 0) continue;
    if (!line.empty()) line += ' ';
    line += token;
    last = token;
  }
  FUZZ_CHECK(out.text() == line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::memory_file input("fuzz_termsift_unicode_input");
  if (size == 0) return 0;
  const unsigned char selector = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  input.fill(text);
  check_unicode(input, text, selector);
  return 0;
}
