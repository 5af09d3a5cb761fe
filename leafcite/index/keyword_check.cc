/*
 * Turns the scan's per-class and per-phrase found flags into at most one warning for each keyword
 * line, in the order the vocabulary holds the lines.
 */
#include "keyword_check.h"

namespace leafcite {

std::vector<std::string> keyword_warnings(const index_vocabulary& vocabulary,
                                          const index_scan_result& result) {
  std::vector<std::string> warnings;
  for (std::size_t i = 0; i < vocabulary.lines.size(); ++i) {
    const std::string& line = vocabulary.lines[i];
    if (vocabulary.never_matches[i]) {
      warnings.push_back("Warning: keyword can never match: " + line);
      continue;
    }
    const std::uint32_t class_id = vocabulary.line_class[i];
    const std::uint32_t phrase_id = vocabulary.line_phrase[i];
    // Lines that share a class or phrase read one flag, so they are reported together or not at
    // all. A line without a class must have a phrase, or kNone would index phrase_found.
    const bool found = 0 != (class_id != index_vocabulary::kNone ? result.class_found[class_id]
                                                                 : result.phrase_found[phrase_id]);
    if (!found) warnings.push_back("Warning: keyword not found: " + line);
  }
  return warnings;
}

}  // namespace leafcite
