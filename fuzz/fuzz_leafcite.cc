// Keyword source and page text through the keyword list, the phrase scanner
// and the reference output.
//
// Input: a flag byte, then (when flag 0x80 is set) a label byte, then an
// option byte, then the keyword source up to the first 0x00 byte, then the
// page text. The flag
// byte's low six bits choose the scanner's read size; flag 0x40 adds many
// tokens of the page text to the keyword source, so that runs of keywords
// are common; flag 0x80 puts one label range over every page.
// Checked for every input:
//   - the line reader, at the same read size, gives the lines of the
//     keyword source, CR LF read as a line end;
//   - the keyword list holds exactly the keywords of a plain line reader;
//   - every recorded phrase is keywords joined by single blanks, no two
//     equal neighbours; every entry has at least one page, ascending, none
//     beyond the last page;
//   - the phrases and pages equal those of a plain byte-at-a-time scanner;
//   - the page count is the formfeeds, plus one when a byte that is not
//     white space follows the last;
//   - the reference output is exactly the plain one;
//   - under the Unicode rules, the keyword list and the phrases equal those
//     of plain Unicode readers, and every phrase is normalised UTF-8.
// The index options are fuzz_leafcite_index's and fuzz_leafcite_entries'.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "keyword_list.h"
#include "leafcite_input.h"
#include "line_reader.h"
#include "page_labels.h"
#include "page_scan.h"
#include "phrase_scanner.h"
#include "plain_rules.h"
#include "reference_output.h"

namespace {

leafcite::number_style style_of(plain::style s) {
  switch (s) {
    case plain::style::decimal:
      return leafcite::number_style::decimal;
    case plain::style::upper_roman:
      return leafcite::number_style::upper_roman;
    case plain::style::lower_roman:
      return leafcite::number_style::lower_roman;
    case plain::style::upper_letters:
      return leafcite::number_style::upper_letters;
    case plain::style::lower_letters:
      return leafcite::number_style::lower_letters;
    case plain::style::no_number:
      return leafcite::number_style::no_number;
  }
  return leafcite::number_style::decimal;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::memory_file source_file("fuzz_leafcite_keywords");
  static fuzz::memory_file text_file("fuzz_leafcite_text");
  if (size == 0) return 0;
  const unsigned char flags = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool labelled = (flags & 0x80u) != 0;
  unsigned char label_byte = 0;
  if (labelled) {
    if (rest.empty()) return 0;
    label_byte = static_cast<unsigned char>(rest[0]);
    rest.remove_prefix(1);
  }
  if (rest.empty()) return 0;
  // The option byte chooses the index options of fuzz_leafcite_index and
  // fuzz_leafcite_entries, whose inputs are these with one more byte after
  // it.
  rest.remove_prefix(1);
  const std::size_t nul = rest.find('\0');
  std::string source(rest.substr(0, nul));
  const std::string_view text =
      nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  if ((flags & 0x40u) != 0) source = fuzz::with_text_tokens(source, text);

  // The lines of the keyword source, with whether each had a line end.
  {
    std::vector<std::pair<std::string, bool>> lines;
    FUZZ_CHECK(leafcite::for_each_line(
                   source_file.fill(source),
                   [&lines](std::string_view line, bool has_line_end) {
                     lines.emplace_back(std::string(line), has_line_end);
                   },
                   fuzz::block_size(flags, source.size())) == page_text::read_status::ok);
    std::vector<std::pair<std::string, bool>> expected_lines;
    const std::string read = plain::read_as_text(source);
    std::size_t start = 0;
    while (start < read.size()) {
      const std::size_t end = read.find('\n', start);
      if (end == std::string::npos) {
        expected_lines.emplace_back(read.substr(start), false);
        break;
      }
      expected_lines.emplace_back(read.substr(start, end - start), true);
      start = end + 1;
    }
    FUZZ_CHECK(lines == expected_lines);
  }

  // The keyword list.
  leafcite::keyword_list keywords;
  FUZZ_CHECK(leafcite::read_keyword_list(source_file.fill(source), keywords) ==
             page_text::read_status::ok);
  const std::set<std::string> plain_keywords = plain::keyword_list(source);
  FUZZ_CHECK(page_text::word_count(keywords) == plain_keywords.size());
  for (const std::string& keyword : plain_keywords) {
    FUZZ_CHECK(page_text::find_word(keywords, keyword) != page_text::kNoWord);
  }

  // The phrases and their pages.
  leafcite::keyword_pages result;
  FUZZ_CHECK(leafcite::scan_keyword_phrases(text_file.fill(text), result, keywords,
                                            fuzz::block_size(flags, text.size())) ==
             page_text::read_status::ok);
  std::uint64_t formfeeds = 0;
  bool text_after_formfeed = false;
  for (const char c : text) {
    formfeeds += c == '\f' ? 1 : 0;
    if (c == '\f') text_after_formfeed = false;
    if (!plain::is_white(static_cast<unsigned char>(c))) text_after_formfeed = true;
  }
  // The pages of the text: its formfeeds, and one more for text after the
  // last.
  FUZZ_CHECK(result.text_pages == formfeeds + (text_after_formfeed ? 1 : 0));
  plain::phrase_pages found;
  FUZZ_CHECK(result.pages.size() == page_text::word_count(result.phrases));
  for (page_text::word_id id = 0; id < result.pages.size(); ++id) {
    const std::string phrase(page_text::word_text(result.phrases, id));
    // Keywords joined by single blanks, no two equal neighbours.
    std::size_t start = 0;
    std::string previous;
    for (;;) {
      const std::size_t blank = phrase.find(' ', start);
      const std::string word =
          phrase.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
      FUZZ_CHECK(plain_keywords.count(word) != 0);
      FUZZ_CHECK(word != previous);
      previous = word;
      if (blank == std::string::npos) break;
      start = blank + 1;
    }
    const std::vector<leafcite::page_index> pages = leafcite::page_indexes(result.pages[id]);
    FUZZ_CHECK(!pages.empty());
    for (std::size_t i = 0; i < pages.size(); ++i) {
      FUZZ_CHECK(i == 0 || pages[i - 1] < pages[i]);
      FUZZ_CHECK(pages[i] <= formfeeds);
    }
    FUZZ_CHECK(result.pages[id].last == pages.back());
    found[phrase].insert(pages.begin(), pages.end());
  }
  const plain::phrase_pages expected = plain::scan_phrases(text, plain_keywords);
  FUZZ_CHECK(found == expected);

  // The reference output, with page numbers or with one range of labels
  // over every page.
  leafcite::page_labels labels;
  plain::page_labels plain_labels;
  if (labelled) {
    const auto s = static_cast<plain::style>((label_byte & 7u) % 6);
    const std::int32_t first = static_cast<std::int32_t>(label_byte >> 3) - 4;
    const std::string prefix = (label_byte & 0x80u) != 0 ? "p-" : "";
    labels.push_back({0, formfeeds + 1, first, style_of(s), prefix});
    plain_labels.ranges.push_back({formfeeds + 1, first, s, prefix});
    plain_labels.total = formfeeds + 1;
  }
  std::string expected_output;
  for (const auto& [phrase, pages] : expected) {
    expected_output += phrase;
    for (const std::uint64_t page : pages) {
      expected_output += ", ";
      expected_output += labelled ? plain::label(plain_labels, page) : std::to_string(page + 1);
    }
    expected_output += '\n';
  }
  expected_output += '\n';
  fuzz::captured_output out;
  FUZZ_CHECK(leafcite::write_references(out.stream(), result, labels, labelled));
  FUZZ_CHECK(out.text() == expected_output);

  // The same source and text under the Unicode rules: the keyword lines
  // normalised, the phrases those of a plain scanner character by character,
  // each valid, normalised UTF-8.
  {
    const page_text::word_rules rules = *page_text::make_word_rules(true, {});
    leafcite::keyword_list unicode_keywords;
    FUZZ_CHECK(leafcite::read_keyword_list(source_file.fill(source), unicode_keywords, true) ==
               page_text::read_status::ok);
    const std::set<std::string> plain_unicode = plain::unicode_keyword_list(source);
    FUZZ_CHECK(page_text::word_count(unicode_keywords) == plain_unicode.size());
    for (const std::string& keyword : plain_unicode) {
      FUZZ_CHECK(page_text::find_word(unicode_keywords, keyword) != page_text::kNoWord);
    }
    leafcite::keyword_pages unicode_result;
    FUZZ_CHECK(leafcite::scan_keyword_phrases(
                   text_file.fill(text), unicode_result, unicode_keywords,
                   fuzz::block_size(flags, text.size()), rules) == page_text::read_status::ok);
    plain::phrase_pages unicode_found;
    for (page_text::word_id id = 0; id < unicode_result.pages.size(); ++id) {
      const std::string phrase(page_text::word_text(unicode_result.phrases, id));
      FUZZ_CHECK(page_text::is_normalised_utf8(phrase));
      const std::vector<leafcite::page_index> pages =
          leafcite::page_indexes(unicode_result.pages[id]);
      unicode_found[phrase].insert(pages.begin(), pages.end());
    }
    FUZZ_CHECK(unicode_found == plain::scan_unicode_phrases(text, plain_unicode));
  }

  return 0;
}
