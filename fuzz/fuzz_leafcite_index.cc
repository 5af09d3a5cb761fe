// Keyword source and page text through leafcite's index options: the index
// scan, the entries, their subentries, locators and output formats.
//
// Input: as fuzz_leafcite's, with one more byte after the option byte: a
// flag byte, then (when flag 0x80 is set) a label byte, then the option
// byte, then the entry byte, then the keyword source up to the first 0x00
// byte, then the page text. The flag byte's low six bits choose the read
// size and flag 0x40 adds many tokens of the page text to the keyword
// source (fuzz_leafcite.cc), flag 0x80 a label byte that is skipped here;
// the option byte chooses --skip-running-heads,
// --each-keyword, --stop-at-punctuation, --fold-plurals, --display-case,
// --skip-pages and the range length of the output; the entry byte adds --terms-only (bit
// 0x01) and --subentries (0x02), and with bit 0x04 lines of several words
// taken from the text, each beside its first word (leafcite_input.h).
// Checked: the invariants of index_checks.h and entry_checks.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "index_checks.h"
#include "keyword_list.h"
#include "leafcite_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::memory_file source_file("fuzz_leafcite_index_keywords");
  static fuzz::memory_file text_file("fuzz_leafcite_index_text");
  if (size == 0) return 0;
  const unsigned char flags = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The label byte of fuzz_leafcite's inputs: the labels are fuzz_locators'.
  if ((flags & 0x80u) != 0) {
    if (rest.empty()) return 0;
    rest.remove_prefix(1);
  }
  if (rest.size() < 2) return 0;
  const auto option_byte = static_cast<unsigned char>(rest[0]);
  const auto entry_byte = static_cast<unsigned char>(rest[1]);
  rest.remove_prefix(2);
  const std::size_t nul = rest.find('\0');
  std::string source(rest.substr(0, nul));
  const std::string_view text =
      nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  if ((flags & 0x40u) != 0) source = fuzz::with_text_tokens(source, text);
  if ((entry_byte & 0x04u) != 0) source = fuzz::with_text_runs(source, text);

  leafcite::keyword_list keywords;
  FUZZ_CHECK(leafcite::read_keyword_list(source_file.fill(source), keywords) ==
             page_text::read_status::ok);
  fuzz::check_index_options(text, keywords, option_byte, entry_byte,
                            fuzz::block_size(flags, text.size()), text_file);
  return 0;
}
