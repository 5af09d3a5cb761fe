// The reference lines: one per recorded phrase, in byte order of the
// phrases, then one empty line.
//
//   <phrase>, <page>, <page>, ...
//
// A page is its page index + 1 when no labels are in force, and its label
// when they are. A page beyond the last label prints as "ERROR", and the
// message "Error: page_labels index out of range" is written once for each
// such page, in front of the line that holds it.
#ifndef LEAFCITE_REFERENCE_OUTPUT_H_
#define LEAFCITE_REFERENCE_OUTPUT_H_

#include <cstdio>

#include "page_labels.h"
#include "phrase_scanner.h"

namespace leafcite {

// Writes the reference lines of `result` and the closing empty line to
// `out`, with labels when `page_labels_valid`. Returns false as soon as a
// write to `out` has failed (the rest is not written), true otherwise.
bool write_references(std::FILE* out, const keyword_pages& result, const page_labels& labels,
                      bool page_labels_valid);

}  // namespace leafcite

#endif  // LEAFCITE_REFERENCE_OUTPUT_H_
