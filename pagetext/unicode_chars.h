// What the Unicode word rules need to know of each character of the Basic
// Multilingual Plane, taken from utf8proc the first time the character is
// looked at, and kept in one table for the whole run, so that the classes
// and the normalisation of nearly every character of a text cost one load.
//
// For a character c, the table says:
//
//   its class    as unicode_char_class gives it
//   stable       a token made of stable characters alone is its own
//                normalised form: c is its own normal form, and the first
//                character of its full decomposition is a starter that
//                composes with nothing before it, so that normalising a
//                token handles each of its characters on its own
//   replacement  for a letter whose normal form is one other letter of the
//                same UTF-8 length and the same full decomposition: that
//                letter, which may be written over c in the text, since a
//                token then normalises as before (normalising decomposes
//                each character first), and which is stable more often
//                (Σ, ς and σ normalise to σ; Ä to ä)
//
// Entries are filled in on first use; two threads that fill in the same
// entry at once write the same value.
#ifndef PAGETEXT_UNICODE_CHARS_H_
#define PAGETEXT_UNICODE_CHARS_H_

#include <atomic>
#include <cstdint>

namespace page_text {

// An entry: the class in the low two bits (as char_class), the flags
// below, and the UTF-8 bytes of the replacement in the upper three bytes
// (as many as c has).
using char_entry = std::uint32_t;

inline constexpr char_entry kCharClassBits = 3;
inline constexpr char_entry kCharKnown = 4;
inline constexpr char_entry kCharStable = 8;
inline constexpr char_entry kCharReplaced = 16;

namespace detail {
extern std::atomic<char_entry> bmp_char_entries[0x10000];
char_entry fill_bmp_char_entry(char32_t code);
}  // namespace detail

// The entry of `code`, below 0x10000 and not a surrogate.
inline char_entry bmp_char_entry(char32_t code) {
  const char_entry e = detail::bmp_char_entries[code].load(std::memory_order_relaxed);
  return e != 0 ? e : detail::fill_bmp_char_entry(code);
}

}  // namespace page_text

#endif  // PAGETEXT_UNICODE_CHARS_H_
