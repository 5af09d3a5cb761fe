// Page text through word counting, keyword selection and the four reports.
//
// Input: the first byte chooses the window size, the rest is the page text.
// Checked for every input: the counts, the selection and the reports from
// the counts; for inputs of even length the scanner, the selection weighed
// while counting and the reading-order reports from a second reading. In
// all:
//   - the counts equal those of a plain byte-at-a-time counter, and every
//     document count is the sum of the word's page counts;
//   - the block scanner reports the same words at every block size;
//   - the selection equals the plain window-by-window selection;
//   - keywords_only and frequency list exactly the selected keywords;
//   - the reading-order reports, the one without repeats both from the
//     counts and from a second reading, equal plain ones; without repeats each
//     keyword appears at most once, with repeats never twice in a row, and
//     only keywords appear;
// The Unicode rules have a target of their own (fuzz_termsift_unicode.cc),
// and so has the candidates report (fuzz_candidates.cc).
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "keyword_selection.h"
#include "page_scan.h"
#include "plain_rules.h"
#include "reports.h"
#include "termsift_checks.h"
#include "word_counts.h"

namespace {

using fuzz::check_counts;
using fuzz::window_size;
using fuzz::word_of;
using termsift::counted_text;

// Records the words that scan_page_text reports, with a formfeed as "\f".
template <bool kEvery>
struct recording_sink {
  static constexpr bool kEveryWord = kEvery;
  std::vector<std::string> words;
  void on_word(std::string_view token) { words.emplace_back(token); }
  void on_formfeed() { words.emplace_back("\f"); }
};

// What a recording sink must see for `text`: the plain tokens, and for the
// counting mode only the non-empty ones.
std::vector<std::string> expected_words(std::string_view text, bool every_word) {
  std::vector<std::string> words;
  const std::string read = every_word ? plain::read_as_text(text) : std::string(text);
  // Without kEveryWord a raw word made only of non-letters is still
  // reported (as an empty token); only the empty raw words between two
  // white-space bytes are not.
  std::string raw;
  for (std::size_t i = 0; i <= read.size(); ++i) {
    const bool end = i == read.size();
    const auto c = end ? '\0' : read[i];
    if (!end && !plain::is_white(static_cast<unsigned char>(c))) {
      raw += plain::lower(c);
      continue;
    }
    if (every_word || !raw.empty()) words.push_back(plain::word_token(raw));
    raw.clear();
    if (!end && c == '\f') words.emplace_back("\f");
  }
  return words;
}

void check_scanner(fuzz::memory_file& file, std::string_view text, unsigned char b) {
  const std::size_t block_size = fuzz::small_block_size(1 + b % 97, text.size());
  {
    recording_sink<false> sink;
    file.rewind();
    FUZZ_CHECK(page_text::scan_page_text(file.fd(), sink, block_size) ==
               page_text::read_status::ok);
    FUZZ_CHECK(sink.words == expected_words(text, false));
  }
  {
    recording_sink<true> sink;
    file.rewind();
    FUZZ_CHECK(page_text::scan_page_text(file.fd(), sink, block_size) ==
               page_text::read_status::ok);
    FUZZ_CHECK(sink.words == expected_words(text, true));
  }
}

std::string expected_keywords_only(const plain::keywords_by_count& by_count) {
  std::string out = "#keywords_only\n";
  for (auto it = by_count.rbegin(); it != by_count.rend(); ++it) {
    for (const std::string& word : it->second) out += word + "\n";
  }
  return out + "\n";
}

std::string expected_frequency(const plain::keywords_by_count& by_count) {
  std::string out = "#frequency (keyword frequency)\n";
  for (auto it = by_count.rbegin(); it != by_count.rend(); ++it) {
    out += std::to_string(it->first) + " ";
    for (const std::string& word : it->second) out += word + " ";
    out += "\n";
  }
  return out + "\n";
}

std::vector<std::string> split_blanks(const std::string& line) {
  std::vector<std::string> words;
  if (line.empty()) return words;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = line.find(' ', start);
    words.push_back(
        line.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return words;
}

// Checks a keyword line of a reading-order report against the plain one.
void check_keyword_line(const std::string& line, std::string_view text,
                        const termsift::keyword_set& keywords, bool repeat) {
  FUZZ_CHECK(line.find('\n') == std::string::npos);
  const std::vector<std::string> words = split_blanks(line);
  std::set<std::string> seen;
  for (std::size_t i = 0; i < words.size(); ++i) {
    FUZZ_CHECK(keywords.count(words[i]) != 0);
    FUZZ_CHECK(words[i] != "STOPWORD");
    if (repeat) {
      FUZZ_CHECK(i == 0 || words[i] != words[i - 1]);
    } else {
      FUZZ_CHECK(seen.insert(words[i]).second);
    }
  }
  FUZZ_CHECK(line == plain::reading_order(text, keywords, repeat));
}

void check_reading_order(fuzz::memory_file& file, std::string_view text,
                         const termsift::keyword_set& keywords, bool repeat) {
  fuzz::captured_output out;
  file.rewind();
  FUZZ_CHECK(termsift::print_reading_order(file.fd(), out.stream(), keywords, repeat) ==
             page_text::read_status::ok);
  check_keyword_line(out.text(), text, keywords, repeat);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::memory_file input("fuzz_termsift_input");
  static fuzz::memory_file copy("fuzz_termsift_copy");
  if (size == 0) return 0;
  const unsigned char selector = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  input.fill(text);

  // A third of the inputs keep their pages in small blocks, most of them in
  // the temporary file, as a long document does.
  auto new_counted_text = [size] {
    counted_text fresh = termsift::make_counted_text();
    if (size % 3 == 1) {
      fresh.pages = termsift::page_store(64, 64);
    }
    return fresh;
  };
  counted_text counted = new_counted_text();
  const termsift::count_result result =
      termsift::count_page_words(input.fd(), counted, {.copy_fd = copy.clear()});
  FUZZ_CHECK(result.read == page_text::read_status::ok);
  FUZZ_CHECK(!result.copy_failed);
  FUZZ_CHECK(copy.contents() == text);

  const plain::word_counts expected = plain::count_words(text);
  check_counts(counted, expected);
  // The checks that read the input again: half of them for each input, so
  // that a fuzzing run tries more inputs.
  const bool second_readings = size % 2 == 0;
  if (second_readings) check_scanner(input, text, selector);

  const std::uint64_t window = window_size(selector, counted.pages.page_count());
  termsift::keywords_by_count by_count;
  termsift::keyword_set keywords;
  FUZZ_CHECK(termsift::select_keywords(counted, window, by_count, keywords));
  const plain::keywords_by_count plain_selected = plain::select_keywords(expected, window);
  FUZZ_CHECK(by_count == plain_selected);
  termsift::keyword_set from_counts;
  for (const auto& [count, words] : by_count) {
    FUZZ_CHECK(count >= 3 && !words.empty());
    from_counts.insert(words.begin(), words.end());
  }
  FUZZ_CHECK(keywords == from_counts);

  if (second_readings) {
    // The same selection with the windows weighed while counting, the pages
    // let go as they leave the window.
    counted_text weighed = new_counted_text();
    input.rewind();
    const termsift::count_result weighed_result =
        termsift::count_page_words(input.fd(), weighed, {.window_size = window});
    FUZZ_CHECK(weighed_result.read == page_text::read_status::ok &&
               !weighed_result.pages_unreadable);
    FUZZ_CHECK(weighed.document_counts == counted.document_counts);
    termsift::keywords_by_count weighed_by_count;
    termsift::keyword_set weighed_keywords;
    FUZZ_CHECK(termsift::select_keywords(weighed, window, weighed_by_count, weighed_keywords));
    FUZZ_CHECK(weighed_by_count == plain_selected && weighed_keywords == keywords);
  }

  {
    fuzz::captured_output out;
    termsift::print_keywords_only(out.stream(), by_count);
    FUZZ_CHECK(out.text() == expected_keywords_only(plain_selected));
  }
  {
    fuzz::captured_output out;
    termsift::print_frequency(out.stream(), by_count);
    FUZZ_CHECK(out.text() == expected_frequency(plain_selected));
  }
  {
    // The reading_order report as found from the counts alone.
    fuzz::captured_output out;
    termsift::print_reading_order_once(out.stream(), counted, keywords);
    check_keyword_line(out.text(), text, keywords, false);
  }
  if (second_readings) {
    check_reading_order(input, text, keywords, false);
    check_reading_order(input, text, keywords, true);
  }
  return 0;
}
