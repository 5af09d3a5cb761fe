// `leafcite --labels FILE`: the page labels of a PDF or a document data
// file, one line per page, so that a book's labels can be checked before
// its references are trusted.
#ifndef LEAFCITE_LABEL_LISTING_H_
#define LEAFCITE_LABEL_LISTING_H_

#include <cstdio>
#include <string>

#include "page_labels.h"

namespace leafcite {

// Writes one line per label of `labels` to `out`: the physical page number
// from 1, a tab, the label. False when a write failed.
bool write_label_table(std::FILE* out, const page_labels& labels);

// Runs `--labels` on the file `name` and returns the exit status: 0 when
// the table was written; 1, with a message and nothing on standard output,
// when the file cannot be opened or read, is a PDF that cannot be read, or
// is a data file whose labels are not valid (with the data file's
// warnings), or when standard output fails.
int list_labels(const std::string& name);

}  // namespace leafcite

#endif  // LEAFCITE_LABEL_LISTING_H_
