// --check-keywords: the keyword lines that cannot work, as warnings after
// the output, in byte order of the lines:
//
//   Warning: keyword can never match: <line>   no token can equal the line
//                                             (index_vocabulary.h says when)
//   Warning: keyword not found: <line>        it occurs nowhere in the
//                                             scanned text, as a token or as
//                                             its run of tokens
#ifndef LEAFCITE_KEYWORD_CHECK_H_
#define LEAFCITE_KEYWORD_CHECK_H_

#include <string>
#include <vector>

#include "index_scanner.h"
#include "index_vocabulary.h"

namespace leafcite {

// The warnings for the lines of `vocabulary` after the scan that gave
// `result`, each without its newline.
std::vector<std::string> keyword_warnings(const index_vocabulary& vocabulary,
                                          const index_scan_result& result);

}  // namespace leafcite

#endif  // LEAFCITE_KEYWORD_CHECK_H_
