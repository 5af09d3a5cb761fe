// What the leafcite fuzz targets make of their input's bytes: the read size
// of a flag byte, and a keyword source enriched from the page text.
#ifndef FUZZ_LEAFCITE_INPUT_H_
#define FUZZ_LEAFCITE_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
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

// The read size of the index targets: block_size's, but the sizes of 1 to
// 48 bytes grow by a byte for every 256 bytes of input (small_block_size):
// fuzz_leafcite reads at the exact small sizes, and the index runs read the
// same text two or three times, where reads of a byte or two cost more
// than the rest of the run.
inline std::size_t index_block_size(unsigned char flags, std::size_t input) {
  const unsigned v = flags & 63u;
  return v < 48 ? small_block_size(1 + v, input) : block_size(flags, input);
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

// The parts of an input of the index targets (fuzz_leafcite_index.cc).
struct index_input {
  unsigned char flags = 0;
  unsigned char option_byte = 0;
  unsigned char entry_byte = 0;
  std::string source;  // with the text's tokens and runs when asked for
  std::string_view text;
};

// Splits `data` into its parts; false when it is too short to hold them.
inline bool read_index_input(const std::uint8_t* data, std::size_t size, index_input& in) {
  if (size == 0) return false;
  in.flags = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The label byte of fuzz_leafcite's inputs: the labels are fuzz_locators'.
  if ((in.flags & 0x80u) != 0) {
    if (rest.empty()) return false;
    rest.remove_prefix(1);
  }
  if (rest.size() < 2) return false;
  in.option_byte = static_cast<unsigned char>(rest[0]);
  in.entry_byte = static_cast<unsigned char>(rest[1]);
  rest.remove_prefix(2);
  const std::size_t nul = rest.find('\0');
  in.source = std::string(rest.substr(0, nul));
  in.text = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  if ((in.flags & 0x40u) != 0) in.source = with_text_tokens(in.source, in.text);
  if ((in.entry_byte & 0x04u) != 0) in.source = with_text_runs(in.source, in.text);
  return true;
}

}  // namespace fuzz

#endif  // FUZZ_LEAFCITE_INPUT_H_
