// The output of an index run, in one of three forms:
//
//   plain  the reference lines, «<heading>, <locator>, <locator>», then an
//          empty line; a range is «first–last» (an en dash), or «first to
//          last» when its labels carry a prefix; a subentry's line follows
//          its entry's, indented by two blanks
//   tsv    a UTF-8 byte-order mark, then one record per heading and
//          locator, «<heading><TAB><locator>», for a subentry
//          «<heading><TAB><subheading><TAB><locator>»; a range is
//          «first-last» or «first to last»; a tab or line end inside a field
//          is a blank
//   idx    makeindex input: «\indexentry{<key>}{<page>}» for every page
//          (makeindex forms the ranges itself), the key quoted for
//          makeindex and TeX (idx_key), for a subentry «<key>!<subkey>»
//
// Every record ends with a newline; tsv and idx end with their last record.
// A page beyond the last label while labels are in force is written
// "ERROR", with the message "Error: page_labels index out of range" once for
// each such page, in front of its heading's records. In idx, a page that
// makeindex cannot read (anything but arabic numbers, roman numerals or a
// single letter, alone or joined by "-") is written as it is, with the
// warning "Warning: makeindex cannot read the page label: LABEL" once per
// distinct label, as the entries are written.
#ifndef LEAFCITE_INDEX_FORMATS_H_
#define LEAFCITE_INDEX_FORMATS_H_

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "locator_ranges.h"

namespace leafcite {

// One heading of the output with its pages.
struct index_entry {
  std::string heading;            // lower case: the sort order of the output
  std::string display;            // as written: the heading, or its spelling in the text
  std::vector<page_index> pages;  // ascending, each once
  // The occurrences on each page, in step with `pages`; empty from the
  // plain scan, which does not count them.
  std::vector<std::uint32_t> counts;
  std::vector<std::uint8_t> marks;  // where on each page, in step with `counts`
  // With page evidence, the occurrences on each page counted loosely: also
  // where the heading, a class, stands between non-letters inside a longer
  // token («alias» in «\alias{name}»); in step with `counts`.
  std::vector<std::uint32_t> loose;
  // 0 for a main entry; for a subentry of the main entry before it, the
  // number of leading words of `heading` and `display` that are the main
  // entry's (subentries.h).
  std::uint32_t parent_words = 0;
};

// The key of an idx entry for `heading` written as `display`. Without TeX's
// special characters (# $ % & _ ^ ~ \ { }) and with the display equal to
// the heading, the heading with makeindex's " @ ! | quoted by a preceding ".
// Otherwise «<sort key>@<display>»: the sort key is the heading with
// " @ ! | and the braces and backslash quoted; the display has each TeX
// special written as a command (\#, \$, \%, \&, \_, \^{}, \~{},
// \textbackslash{}, \{, \}) and " @ ! | quoted.
std::string idx_key(std::string_view heading, std::string_view display);

// True when makeindex reads `label` as a page: fields of arabic digits,
// roman numerals (small or capital letters of i, v, x, l, c, d, m) or a
// single letter, joined by "-".
bool makeindex_reads(std::string_view label);

// Writes `entries` (in heading order) to `out` in `format`, with ranges of
// at least `range_length` locators when it is not 0 (plain and tsv).
// Returns false as soon as a write has failed.
bool write_index(std::FILE* out, const std::vector<index_entry>& entries, const page_naming& naming,
                 std::uint64_t range_length, output_format format);

}  // namespace leafcite

#endif  // LEAFCITE_INDEX_FORMATS_H_
