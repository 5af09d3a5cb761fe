// Page text: the input format of both programs.
//
// Page text is a plain stream of bytes; every byte is one character. A
// formfeed (0x0C) separates one page from the next, and pages are numbered
// from 0 by the number of formfeeds in front of them. The text is cut into
// raw words at white space and each raw word into a word token:
//
//   white space  0x09..0x0D and 0x20 (the formfeed among them)
//   letter       'A'..'Z' and 'a'..'z'
//   other        every other byte, 0x80..0xFF included
//
//   raw word     a maximal run of bytes that are not white space, lower-cased
//   word token   the raw word from its first letter to its last letter; the
//                empty string when the raw word holds no letter
//
// The classes come from a table indexed by unsigned char instead of
// <cctype>, so that they never depend on the locale in force and cost one
// load each.
#ifndef PAGETEXT_PAGE_TEXT_H_
#define PAGETEXT_PAGE_TEXT_H_

#include <array>
#include <cstdint>
#include <string_view>

namespace page_text {

inline constexpr unsigned char kWhiteSpace = 1;
inline constexpr unsigned char kLetter = 2;

inline constexpr std::array<unsigned char, 256> kByteClass = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0x09; c <= 0x0D; ++c) table[static_cast<std::size_t>(c)] = kWhiteSpace;
  table[0x20] = kWhiteSpace;
  for (int c = 'A'; c <= 'Z'; ++c) table[static_cast<std::size_t>(c)] = kLetter;
  for (int c = 'a'; c <= 'z'; ++c) table[static_cast<std::size_t>(c)] = kLetter;
  return table;
}();

inline constexpr char kFormfeed = '\f';

inline bool is_white_space(unsigned char c) { return kByteClass[c] == kWhiteSpace; }
inline bool is_letter(unsigned char c) { return kByteClass[c] == kLetter; }

// Maps 'A'..'Z' onto 'a'..'z' and leaves every other byte as it is.
inline unsigned char to_lower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The key under which every stop word is counted. It begins with a capital,
// while every word token begins with a small letter, so it can never equal a
// token and sorts before all of them.
inline constexpr std::string_view kStopWordKey = "STOPWORD";

// The stop words: counted together, under kStopWordKey, and the measure of
// a page's weight.
inline constexpr std::array<std::string_view, 10> kStopWords = {"the",  "of", "and", "to",  "in",
                                                                "that", "is", "was", "for", "with"};

// True when `token` is one of kStopWords. A token of more than four bytes is
// never compared.
bool is_stop_word(std::string_view token);

// Lower-cases the bytes of `raw` in place and returns the word token: the
// part from its first letter to its last letter, or an empty view when `raw`
// holds no letter. Only the bytes of the token are rewritten; lower-casing
// never changes which bytes are letters, so this is the token of the
// lower-cased raw word.
inline std::string_view lower_word_token(char* raw, std::size_t size) {
  std::size_t first = 0;
  while (first < size && !is_letter(static_cast<unsigned char>(raw[first]))) ++first;
  if (first == size) return {};
  std::size_t last = size - 1;
  while (!is_letter(static_cast<unsigned char>(raw[last]))) --last;
  for (std::size_t i = first; i <= last; ++i) {
    raw[i] = static_cast<char>(to_lower(static_cast<unsigned char>(raw[i])));
  }
  return {raw + first, last - first + 1};
}

// Lower-cases the `size` bytes at `data` in place (unless `lower_case` is
// false) and describes them in two bitmaps, one bit per byte (bit i of word
// i / 64): `white` marks white space, `letters` marks letters. The bytes after the data up to the
// next multiple of 64, and at least one, are set to blanks and marked as white space, so `data`
// must have room for size + 64 bytes and each bitmap for size / 64 + 2 words.
void classify_block(char* data, std::size_t size, std::uint64_t* white, std::uint64_t* letters,
                    bool lower_case = true);

// Marks as white space, in the `white` bitmap of a block that
// classify_block has classified (`size` bytes and their padding), every
// byte that equals one of the `count` bytes at `split`: the characters of
// --split-at.
void mark_split_bytes(const char* data, std::size_t size, std::uint64_t* white,
                      const unsigned char* split, std::size_t count);

}  // namespace page_text

#endif  // PAGETEXT_PAGE_TEXT_H_
