/*
 * Writes and reads back the per-page counts, adding the still open last page to the closed ones so
 * that counts and marks line up by index.
 */
#include "page_occurrences.h"

namespace leafcite {

void append_occurrence_count(std::string& closed, std::uint32_t count) {
  // Low bits go first: 300 becomes 0xAC 0x02, and the reader shifts each later byte seven bits
  // further up.
  while (count >= 0x80) {
    closed.push_back(static_cast<char>((count & 0x7Fu) | 0x80u));
    count >>= 7;
  }
  closed.push_back(static_cast<char>(count));
}

std::vector<std::uint32_t> occurrence_counts(const page_occurrences& counts) {
  std::vector<std::uint32_t> out;
  std::uint32_t value = 0;
  unsigned shift = 0;
  for (const char c : counts.closed) {
    const auto byte = static_cast<unsigned char>(c);
    value |= std::uint32_t{byte & 0x7Fu} << shift;
    shift += 7;
    if ((byte & 0x80u) == 0) {
      out.push_back(value);
      value = 0;
      shift = 0;
    }
  }
  if (counts.last != 0) out.push_back(counts.last);
  return out;
}

std::vector<std::uint8_t> occurrence_marks(const page_occurrences& counts) {
  std::vector<std::uint8_t> out(counts.closed_marks.begin(), counts.closed_marks.end());
  // The same test as for the counts keeps both vectors equally long.
  if (counts.last != 0) out.push_back(counts.last_marks);
  return out;
}

}  // namespace leafcite
