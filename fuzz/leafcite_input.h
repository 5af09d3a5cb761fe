// What the leafcite fuzz targets make of their input's bytes: the read size
// of a flag byte, and a keyword source enriched from the page text.
#ifndef FUZZ_LEAFCITE_INPUT_H_
#define FUZZ_LEAFCITE_INPUT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "page_scan.h"
#include "plain_rules.h"

namespace fuzz {

// The read size chosen by the low six bits of `flags`: 1 to 48 bytes, then
// 64 bytes doubled up to the scanner's block size, but no more than the
// smallest of those sizes that holds `input` bytes whole: a larger block
// reads such an input the same way, in one read, and only costs its
// allocation (cleared, and mapped afresh under the sanitizers).
inline std::size_t block_size(unsigned char flags, std::size_t input) {
  const unsigned v = flags & 63u;
  if (v < 48) return 1 + v;
  std::size_t size = std::size_t{64} << (v - 48);
  if (size > page_text::kBlockSize) size = page_text::kBlockSize;
  while (size > 64 && size / 2 > input) size /= 2;
  return size;
}

// The byte sum of `token`: a fixed choice per word, so that both keywords
// and other words stand in the text.
inline unsigned byte_sum(const std::string& token) {
  unsigned sum = 0;
  for (const char c : token) sum += static_cast<unsigned char>(c);
  return sum;
}

// The keyword source with, one per line, every token of `text` whose byte
// sum is not a multiple of three.
inline std::string with_text_tokens(std::string source, std::string_view text) {
  source += '\n';
  plain::for_each_raw_word(plain::read_as_text(text), [&](const std::string& token, int) {
    if (!token.empty() && byte_sum(token) % 3 != 0) source += token + "\n";
  });
  return source;
}

// The keyword source with lines of several words from `text`: of two or
// three tokens that follow each other there, the first with a byte sum of
// 1 modulo 4, both the first alone and the runs as lines, so that lines of
// several words, and lines that begin with other lines, are common. At
// most 16 such places are taken, so that the list stays short enough for
// every entry to be checked quickly.
inline std::string with_text_runs(std::string source, std::string_view text) {
  source += '\n';
  std::string first, second;
  int places = 0;
  plain::for_each_raw_word(plain::read_as_text(text), [&](const std::string& token, int) {
    if (places == 16) return;
    if (token.empty()) {
      first.clear();
      second.clear();
      return;
    }
    if (!first.empty() && byte_sum(first) % 4 == 1) {
      ++places;
      source += first + "\n" + first + " " + (second.empty() ? token : second) + "\n";
      if (!second.empty()) source += first + " " + second + " " + token + "\n";
    }
    if (first.empty()) {
      first = token;
    } else if (second.empty()) {
      second = token;
    } else {
      first = second;
      second = token;
    }
  });
  return source;
}

}  // namespace fuzz

#endif  // FUZZ_LEAFCITE_INPUT_H_
