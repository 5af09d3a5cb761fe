// The Unicode word rules (--unicode): page text read as UTF-8.
//
//   white space  the characters of Unicode's White_Space property (the
//                ASCII white-space bytes, U+0085, U+00A0, U+1680,
//                U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000)
//   letter       general category L (Lu, Ll, Lt, Lm, Lo), and a combining
//                mark (category M) that follows a letter or such a mark
//   other        everything else: digits, punctuation, marks that follow no
//                letter, and every byte that does not begin a valid UTF-8
//                sequence (each such byte is a character of its own)
//
// Raw words and their trimming to the first and last letter are those of
// the byte rules, on characters. A token is then normalised with utf8proc
// (compatibility composition, case folding, default-ignorable characters
// removed, typographic apostrophes and dashes lumped to ASCII), an invalid
// byte becoming U+FFFD, and trimmed to its letters once more.
//
// In the bitmaps of a classified block, every byte of a letter carries the
// letter bit, so that a token found by the bit scans spans whole
// characters, and a white-space character of several bytes carries the
// white-space bit on its last byte only: its other bytes end the raw word in
// front of it as bytes that are not letters, so every white-space character
// finishes exactly one raw word, as a white-space byte does.
//
// This unit and unicode_chars.cc are the only ones that include utf8proc.
#ifndef PAGETEXT_UNICODE_RULES_H_
#define PAGETEXT_UNICODE_RULES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "word_table.h"

namespace page_text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character decoded from UTF-8: `valid` is false for a byte that does
// not begin a valid sequence (a lone continuation byte, a lead byte of a
// truncated, overlong or out-of-range sequence, or of an encoded surrogate),
// which is then a character of its own of `length` 1 with `code` the byte.
struct utf8_char {
  char32_t code;
  unsigned length;
  bool valid;
};

// Decodes the character at `p`, of which `available` bytes (at least one)
// may be read.
inline utf8_char decode_utf8(const unsigned char* p, std::size_t available) {
  const unsigned char b = p[0];
  if (b < 0x80) return {b, 1, true};
  const utf8_char invalid{b, 1, false};
  unsigned length = 0;
  char32_t code = 0;
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    code = b & 0x1Fu;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    code = b & 0x0Fu;
    if (b == 0xE0) low = 0xA0;   // overlong below U+0800
    if (b == 0xED) high = 0x9F;  // surrogates U+D800..U+DFFF
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    code = b & 0x07u;
    if (b == 0xF0) low = 0x90;   // overlong below U+10000
    if (b == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return invalid;
  }
  if (available < length || p[1] < low || p[1] > high) return invalid;
  for (unsigned i = 1; i < length; ++i) {
    if (i > 1 && (p[i] & 0xC0u) != 0x80) return invalid;
    code = (code << 6) | (p[i] & 0x3Fu);
  }
  return {code, length, true};
}

// The class of a valid code point under the Unicode rules, before the rule
// that a mark after a letter belongs to it.
enum class char_class : unsigned char { other, white, letter, mark };
char_class unicode_char_class(char32_t code);

// True for a capital: a valid code point of general category Lu or Lt.
bool is_unicode_capital(char32_t code);

// How many bytes at the end of data[0, n) are the start of a valid UTF-8
// sequence that the data cuts short (0 to 3): they are held back until the
// next block, so that no character is cut at a block boundary.
std::size_t incomplete_tail(const char* data, std::size_t n);

// The characters of --split-at under the Unicode rules.
struct unicode_split_chars {
  std::vector<unsigned char> ascii;       // for the byte pass
  std::vector<char32_t> others;           // valid characters beyond ASCII
  std::array<bool, 256> invalid_bytes{};  // bytes that are no valid UTF-8 of their own
};

// Reads CHARS as UTF-8 characters, an invalid byte being one of its own.
unicode_split_chars read_unicode_split_chars(std::string_view chars);

// True when `chars` holds a letter under the Unicode rules.
bool holds_unicode_letter(std::string_view chars);

// Classifies a block under the Unicode rules (see the file comment):
// classify_block first, then the ASCII characters of `split` marked as
// white space, then every 64-byte group that holds a byte of 0x80 or more
// decoded character by character. A letter that has a replacement
// (unicode_chars.h) is written over with it, and the first byte of every
// character that is not stable (an invalid byte included) is marked in
// `unstable`, so that a token without such a mark is its own normalised
// form. `letter_before` says whether the last character of the previous
// block was a letter (or a mark that belongs to one), and is updated for
// the next block. Returns whether the block holds any byte of 0x80 or
// more. With `keep_case` the block keeps the text's own spelling: 'A'..'Z'
// are not lower-cased, no letter is written over with its replacement, and
// a letter that has one is marked unstable.
bool classify_unicode_block(char* data, std::size_t size, std::uint64_t* white,
                            std::uint64_t* letters, std::uint64_t* unstable,
                            const unicode_split_chars& split, bool& letter_before,
                            bool keep_case = false);

// The word token of the raw word raw[0, size) under the Unicode rules: from
// the first byte of its first letter to the last byte of its last letter
// (a mark that belongs to a letter counts), or an empty view. Lower-cases
// 'A'..'Z' in place, as lower_word_token does, unless `keep_case`.
std::string_view unicode_word_token(char* raw, std::size_t size, bool keep_case = false);

// A normalised token: its text, valid UTF-8, with at least sixteen readable
// bytes after it (as the scanner leaves after every token), and its number
// of characters.
struct normalised_token {
  std::string_view text;
  std::size_t characters;
};

// What normalising keeps between tokens: the normalised form of every raw
// token seen (up to a limit, then it starts again), so that each distinct
// token is normalised once.
struct token_normaliser {
  word_table seen;
  std::string forms;  // each form followed by padding
  struct form {
    std::size_t offset;
    std::size_t size;
    std::size_t characters;
  };
  std::vector<form> forms_by_id;
};

// Normalises a token that holds a byte of 0x80 or more (see the file
// comment); an empty text when normalising leaves no letter. The view is
// good until the next call.
normalised_token normalise_token(token_normaliser& normaliser, std::string_view token);

// The spelling of a token that holds a byte of 0x80 or more, kept in
// `spellings` (a normaliser of its own): normalised as normalise_token
// does but for the case folding, so that it keeps the text's capitals
// while presentation forms (a ligature, a soft hyphen, a decomposed
// letter) are spelled as they read.
normalised_token spell_token(token_normaliser& spellings, std::string_view token);

// `text` normalised as a token is (invalid bytes as U+FFFD, utf8proc's
// normalisation) but not trimmed: a keyword line under the Unicode rules.
std::string normalise_text(std::string_view text);

// True when `text` is valid UTF-8 and normalise_text leaves it unchanged.
bool is_normalised_utf8(std::string_view text);

// The number of characters of valid UTF-8 `text`.
std::size_t count_characters(std::string_view text);

// True when the `size` bytes at `p` are all below 0x80.
inline bool is_ascii(const char* p, std::size_t size) {
  std::uint64_t high = 0;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t v;
    __builtin_memcpy(&v, p + i, 8);
    high |= v;
  }
  for (; i < size; ++i) high |= static_cast<unsigned char>(p[i]);
  return (high & 0x8080808080808080ULL) == 0;
}

}  // namespace page_text

#endif  // PAGETEXT_UNICODE_RULES_H_
