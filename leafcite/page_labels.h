// Page labels from a document data file (the text written by docwright's
// dump_data operation).
//
// The file is read line by line (line_reader.h: CR LF is one line end) and
// cut into tokens, a token being a maximal run of bytes that are not white
// space. Where a key is expected, a token is one of
//
//   NumberOfPages: N        the number of pages of the document
//   PageLabelNewIndex: N    closes the open range before page N (counted
//                           from 1); page N begins the next range
//   PageLabelStart: N       the label number of the next label
//   PageLabelNumStyle: S    the style: DecimalArabicNumerals,
//                           UppercaseRomanNumerals, LowercaseRomanNumerals,
//                           UppercaseLetters, LowercaseLetters, NoNumber;
//                           any other text gives decimal numbers, each label
//                           made with it reported
//   PageLabelPrefix: TEXT   the rest of the line, after the one blank that
//                           follows the key; an empty rest gives the empty
//                           prefix
//   anything else           an unknown key: the rest of its line is skipped
//
// The value N or S of the other keys is the next token, on the same line or
// a later one. N is read as atoi reads it, but saturating: an optional sign,
// then digits up to the first other byte; no digits give 0; a value beyond
// the signed 32-bit range gives 2^31 - 1 or -2^31. A numeric or style key
// that has no token after it before the end of the file changes nothing. A
// read error ends the file like its end: the line read so far counts.
//
// Closing the open range at page e labels every page from the first page
// without a label up to e - 1 (none when that page is not below e): each
// label is the prefix and the number part of the current label number in the
// current style, and every label made adds 1 to the label number (up to
// 2^31 - 1, where it stays), "NoNumber" included. Then the first page
// without a label becomes e, even when e is lower, and the prefix is
// emptied; the label number and the style carry over. The end of the file
// closes the open range at NumberOfPages + 1.
//
// Labels are kept as ranges, never one string per page: a page count or a
// label number of two thousand million costs no more than a small one. A
// label is made when it is printed.
#ifndef LEAFCITE_PAGE_LABELS_H_
#define LEAFCITE_PAGE_LABELS_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "page_scan.h"

namespace leafcite {

enum class number_style {
  decimal,
  upper_roman,
  lower_roman,
  upper_letters,
  lower_letters,
  no_number,
};

// A run of consecutive labels of one prefix and style, their label numbers
// counting up by one.
struct label_range {
  std::uint64_t first_index = 0;  // the page index of its first label
  std::uint64_t count = 0;        // the number of its labels, at least 1
  std::int32_t first_number = 1;  // the label number of its first label
  number_style style = number_style::decimal;
  std::string prefix;
};

// The labels of the document, in page-index order: label k belongs to the
// page of page index k. The ranges follow each other without gaps.
using page_labels = std::vector<label_range>;

// What read_page_labels found beyond the labels themselves; the caller turns
// it into messages.
struct page_label_report {
  // ok; unreadable when the file cannot be opened or its first read fails;
  // read_error when a later read fails.
  page_text::read_status status = page_text::read_status::ok;
  std::int32_t number_of_pages = 0;
  // The number of labels made in an unknown style, each of which gets a
  // decimal number part.
  std::uint64_t defaulted_labels = 0;
};

// The number of labels in `labels`.
std::uint64_t label_count(const page_labels& labels);

// Reads the document data file `name` (a hyphen is a file name like any
// other) and appends its label ranges to `labels`. Sets `page_labels_valid`
// to true when NumberOfPages is not 0 and the labels number exactly
// NumberOfPages, to false otherwise. When the file cannot be read at all,
// nothing is added and `page_labels_valid` is left as it was. Writes nothing.
page_label_report read_page_labels(const std::string& name, page_labels& labels,
                                   bool& page_labels_valid);

// The same for a file that is already open; `fd` is not closed. `lead`
// holds the file's first bytes when they were read from `fd` already.
page_label_report read_page_labels(int fd, page_labels& labels, bool& page_labels_valid,
                                   std::string_view lead = {});

// Appends one label for each of `rendered`, in order, each label exactly
// that text (the labels of a PDF, as a viewer shows them).
void add_rendered_labels(page_labels& labels, const std::vector<std::string>& rendered);

// The roman numeral of `n`. Numbers from 5000 on repeat the numerals of
// n mod 5000, so 0 and 5000 give the empty text and 5001 gives "I"; up to
// four "M". A number below 0 has no numeral and is written in decimal with
// its minus sign ("-3"). Capitals unless `lower_case`.
std::string roman_label(std::int32_t n, bool lower_case);

// The letter label of `n` from 1 up: the ((n - 1) mod 26 + 1)-th letter,
// written ((n - 1) div 26 + 1) times: "A".."Z", "AA".."ZZ", "AAA", and so on.
// A number below 1 has no letter label and is written in decimal ("0",
// "-3"). Capitals unless `lower_case`.
std::string letter_label(std::int32_t n, bool lower_case);

// The label of page index `index`, which must be below label_count(labels).
std::string page_label(const page_labels& labels, std::uint64_t index);

// Writes the label of page index `index` (below label_count(labels)) to
// `out`. A letter label is written in pieces, however long it is.
void write_page_label(std::FILE* out, const page_labels& labels, std::uint64_t index);

}  // namespace leafcite

#endif  // LEAFCITE_PAGE_LABELS_H_
