// Keyword source and page text through leafcite's index options that shape
// the entries: --terms-only and --subentries, and the files for indexing
// programs.
//
// Input: fuzz_leafcite_index's, but the text is read whole, whatever the
// flag byte's read size. The option byte chooses the same options as
// there; the entry byte adds --terms-only (bit 0x01) and --subentries
// (0x02), and with bit 0x04 lines of several words taken from the text.
// Checked: check_entry_options of index_checks.h for every input; for
// inputs of odd length check_formats, for inputs of even length with
// --terms-only or --subentries check_matching (which fuzz_leafcite_index
// checks for every input without these two options). Each of the two
// for half the inputs: the index run is most of each input's time, and
// each check adds as much again, so that a fuzzing run tries more inputs.
#include <cstdint>

#include "fuzz_support.h"
#include "index_checks.h"
#include "keyword_list.h"
#include "leafcite_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::memory_file source_file("fuzz_leafcite_entries_keywords");
  static fuzz::memory_file text_file("fuzz_leafcite_entries_text");
  fuzz::index_input in;
  if (!fuzz::read_index_input(data, size, in)) return 0;
  leafcite::keyword_list keywords;
  FUZZ_CHECK(leafcite::read_keyword_list(source_file.fill(in.source), keywords) ==
             page_text::read_status::ok);
  // One read of the whole text: the entries do not depend on where reads
  // end, and fuzz_leafcite_index reads under the same options at every
  // read size.
  const fuzz::index_run run =
      fuzz::run_index(in.text, keywords, in.option_byte, in.entry_byte, true,
                      fuzz::block_size(63, in.text.size()), text_file);
  fuzz::check_entry_options(in.text, run);
  // Every other input; fuzz_leafcite_index checks the matching for every
  // input without --terms-only and --subentries.
  if (size % 2 == 1) {
    fuzz::check_formats(run);
  } else if (run.o.terms_only || run.o.subentries) {
    fuzz::check_matching(in.text, run);
  }
  return 0;
}
