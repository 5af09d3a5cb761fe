// Keyword source and page text through leafcite's index options that decide
// what is matched: the index scan and its entries.
//
// Input: as fuzz_leafcite's, with one more byte after the option byte: a
// flag byte, then (when flag 0x80 is set) a label byte, then the option
// byte, then the entry byte, then the keyword source up to the first 0x00
// byte, then the page text. The flag byte's low six bits choose the read
// size and flag 0x40 adds many tokens of the page text to the keyword
// source (fuzz_leafcite.cc), flag 0x80 a label byte that is skipped here;
// the option byte chooses --skip-running-heads, --each-keyword,
// --stop-at-punctuation, --fold-plurals, --display-case, --skip-pages and
// the range length of the output (index_checks.h); of the entry byte only
// bit 0x04 is read here: lines of several words taken from the text, each
// beside its first word (leafcite_input.h). Its bits for --terms-only and
// --subentries are fuzz_leafcite_entries', which takes the same inputs.
// Checked: check_matching of index_checks.h (the output formats are
// fuzz_leafcite_entries').
#include <cstdint>

#include "fuzz_support.h"
#include "index_checks.h"
#include "keyword_list.h"
#include "leafcite_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::memory_file source_file("fuzz_leafcite_index_keywords");
  static fuzz::memory_file text_file("fuzz_leafcite_index_text");
  fuzz::index_input in;
  if (!fuzz::read_index_input(data, size, in)) return 0;
  leafcite::keyword_list keywords;
  FUZZ_CHECK(leafcite::read_keyword_list(source_file.fill(in.source), keywords) ==
             page_text::read_status::ok);
  const fuzz::index_run run =
      fuzz::run_index(in.text, keywords, in.option_byte, in.entry_byte, false,
                      fuzz::index_block_size(in.flags, in.text.size()), text_file);
  fuzz::check_matching(in.text, run);
  return 0;
}
