// The word rules as the block scanner (page_scan.h) applies them: how a
// block is classified and a carried raw word trimmed under each rule set,
// the normalisation of the tokens of the Unicode rules on their way to a
// sink, and where the scanner reads from.
#ifndef PAGETEXT_SCAN_RULES_H_
#define PAGETEXT_SCAN_RULES_H_

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "fd_io.h"
#include "page_text.h"
#include "unicode_rules.h"

namespace page_text {

// Whether bytes were cut off a raw word to make its token: before its first
// letter, after its last.
struct word_cuts {
  bool before = false;
  bool after = false;
};

}  // namespace page_text

namespace page_text::detail {

template <class Sink>
constexpr bool wants_cuts() {
  if constexpr (requires { Sink::kWordCuts; }) {
    return Sink::kWordCuts;
  } else {
    return false;
  }
}

template <class Sink>
constexpr bool original_case() {
  if constexpr (requires { Sink::kOriginalCase; }) {
    return Sink::kOriginalCase;
  } else {
    return false;
  }
}

// The token of the raw word raw[0, size) under the byte rules, lower-cased
// or in its own case.
template <bool kLowerCase>
std::string_view byte_word_token(char* raw, std::size_t size) {
  if constexpr (kLowerCase) {
    return lower_word_token(raw, size);
  } else {
    std::size_t first = 0;
    while (first < size && !is_letter(static_cast<unsigned char>(raw[first]))) ++first;
    if (first == size) return {};
    std::size_t last = size - 1;
    while (!is_letter(static_cast<unsigned char>(raw[last]))) --last;
    return {raw + first, last - first + 1};
  }
}

// The byte rules: classes from classify_block, tokens from
// lower_word_token (or, for a sink of original case, neither lower-cases).
// Every white-space character is one byte, so a raw word ends at its
// white-space byte (white_start).
template <bool kLowerCase = true>
struct byte_scan_rules {
  static constexpr bool kHoldsTail = false;
  static std::size_t white_start(const char*, std::size_t, std::size_t end) { return end; }
  void classify(char* data, std::size_t n, std::uint64_t* white, std::uint64_t* letters) {
    classify_block(data, n, white, letters, kLowerCase);
  }
  std::string_view word_token(char* raw, std::size_t size) {
    return byte_word_token<kLowerCase>(raw, size);
  }
};

// The byte rules with the bytes of --split-at as white space.
template <bool kLowerCase = true>
struct split_byte_scan_rules {
  static constexpr bool kHoldsTail = false;
  static std::size_t white_start(const char*, std::size_t, std::size_t end) { return end; }
  const std::vector<unsigned char>& split;
  void classify(char* data, std::size_t n, std::uint64_t* white, std::uint64_t* letters) {
    classify_block(data, n, white, letters, kLowerCase);
    mark_split_bytes(data, n, white, split.data(), split.size());
  }
  std::string_view word_token(char* raw, std::size_t size) {
    return byte_word_token<kLowerCase>(raw, size);
  }
};

// True when the token's bytes are all below 0x80; it has sixteen readable
// bytes after it (kTokenPadding), so a short one is tested in two whole loads.
inline bool is_ascii_token(std::string_view token) {
  const std::size_t n = token.size();
  if (n == 0) return true;
  if (n > 16) return is_ascii(token.data(), n);
  std::uint64_t a;
  std::uint64_t b;
  std::memcpy(&a, token.data(), 8);
  std::memcpy(&b, token.data() + 8, 8);
  const std::size_t n1 = n < 8 ? n : 8;
  const std::size_t n2 = n < 8 ? 0 : n - 8;
  a &= n1 == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * n1);
  b &= n2 == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * n2);
  return ((a | b) & 0x8080808080808080ULL) == 0;
}

// True when `token`, valid UTF-8 of two or three bytes, is one character.
inline bool is_one_character(std::string_view token) {
  const auto lead = static_cast<unsigned char>(token[0]);
  return lead >= 0xC0 && (lead >= 0xE0 ? 3u : 2u) == token.size();
}

// True when a bit of `bits` from `first` to `last` is set.
inline bool any_bit_between(const std::uint64_t* bits, std::size_t first, std::size_t last) {
  std::size_t i = first >> 6;
  const std::size_t end = last >> 6;
  std::uint64_t word = bits[i] & (~std::uint64_t{0} << (first & 63));
  while (i < end) {
    if (word != 0) return true;
    word = bits[++i];
  }
  return (word & (~std::uint64_t{0} >> (63 - (last & 63)))) != 0;
}

// The Unicode rules: a character is never cut at a block end, since the
// start of one that the block cuts short is held back for the next block.
struct unicode_scan_rules {
  static constexpr bool kHoldsTail = true;
  const unicode_split_chars& split;
  // Tokens in the text's own spelling (for unicode_spelling_sink): the
  // block is neither lower-cased nor written over.
  bool keep_case = false;
  bool letter_before = false;
  // Whether the block being scanned holds a byte of 0x80 or more, and
  // whether the token being reported was carried over from an earlier
  // block: a token can need normalising only then.
  bool block_high = false;
  bool carried = false;
  // The block being scanned, and the first byte of each character in it
  // that is not stable (classify_unicode_block).
  const char* block = nullptr;
  std::vector<std::uint64_t> unstable{};
  void classify(char* data, std::size_t n, std::uint64_t* white, std::uint64_t* letters) {
    if (unstable.size() < n / 64 + 2) unstable.resize(n / 64 + 2);
    block = data;
    block_high = classify_unicode_block(data, n, white, letters, unstable.data(), split,
                                        letter_before, keep_case);
  }
  std::string_view word_token(char* raw, std::size_t size) {
    carried = true;
    return unicode_word_token(raw, size, keep_case);
  }
  // The first byte of the white-space character whose last byte, marked
  // white, is data[end]; not before `from`, where the raw word in front of
  // it begins. Characters are never cut at a block end, so all its bytes
  // are in the block.
  static std::size_t white_start(const char* data, std::size_t from, std::size_t end) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    if (p[end] < 0x80) return end;
    for (std::size_t k = 1; k <= 3 && k <= end - from; ++k) {
      const unsigned char b = p[end - k];
      if (b >= 0xC0) {
        const utf8_char c = decode_utf8(p + end - k, k + 1);
        return c.valid && c.length == k + 1 ? end - k : end;
      }
      if (b < 0x80) break;
    }
    return end;
  }
  // True when `token`, just found, is its own normalised form: a token of
  // the block made of stable characters alone, or one of ASCII alone.
  bool normal_token(std::string_view token) {
    const bool from_carry = carried;
    carried = false;
    if (!block_high && !from_carry) return true;
    if (from_carry || token.empty()) return is_ascii_token(token);
    const auto first = static_cast<std::size_t>(token.data() - block);
    return !any_bit_between(unstable.data(), first, first + token.size() - 1);
  }
};

// Normalises the tokens of the Unicode rules before `inner` sees them. A
// token of ASCII alone is already normal (lower-cased, and utf8proc's
// normalisation leaves ASCII letters and the other ASCII bytes between
// them as they are), and so is one of stable characters (unicode_chars.h),
// so only the other tokens are normalised; in a block of ASCII alone no
// token is even tested.
template <class Inner>
struct unicode_token_sink {
  static constexpr bool kEveryWord = Inner::kEveryWord;
  static constexpr bool kWordCuts = wants_cuts<Inner>();
  Inner& inner;
  unicode_scan_rules& rules;
  token_normaliser normaliser{};

  // For an inner sink that wants the cuts: the token normalised, the cuts
  // as they were.
  void on_word(std::string_view token, word_cuts cuts) {
    if (rules.normal_token(token)) {
      inner.on_word(token, cuts);
      return;
    }
    inner.on_word(normalise_token(normaliser, token).text, cuts);
  }

  void on_word(std::string_view token) {
    if (rules.normal_token(token)) {
      if constexpr (requires { Inner::kCountedTokensOnly; }) {
        // A stable character has two or three bytes: a token of two or three
        // bytes may be one.
        if (rules.block_high && token.size() - 2 < 2 && is_one_character(token)) {
          inner.on_word({});
          return;
        }
      }
      inner.on_word(token);
      return;
    }
    const normalised_token t = normalise_token(normaliser, token);
    if constexpr (requires { Inner::kCountedTokensOnly; }) {
      if (t.characters < 2) {
        inner.on_word({});
        return;
      }
    }
    inner.on_word(t.text);
  }
  void on_formfeed() { inner.on_formfeed(); }
  void on_line_end() {
    if constexpr (requires { inner.on_line_end(); }) inner.on_line_end();
  }
};

// A sink that wants, under the Unicode rules, each token as the text
// spells it besides its normalised form: it has `wants_spelling()`, true
// when it does, and takes on_word(token, cuts, spelling).
template <class Sink>
constexpr bool may_want_spelling() {
  return requires(const Sink& sink) { sink.wants_spelling(); };
}

// Where scan_blocks reads from: a file descriptor, or bytes in memory.
// Reads `fd`, after the bytes of `lead`, which were read from it already.
struct fd_reader {
  int fd;
  std::string_view lead{};
  ssize_t read(char* buffer, std::size_t size) {
    if (lead.empty()) return read_block(fd, buffer, size);
    const std::size_t n = lead.size() < size ? lead.size() : size;
    std::memcpy(buffer, lead.data(), n);
    lead.remove_prefix(n);
    return static_cast<ssize_t>(n);
  }
};

struct memory_reader {
  std::string_view text;
  ssize_t read(char* buffer, std::size_t size) {
    const std::size_t n = text.size() < size ? text.size() : size;
    std::memcpy(buffer, text.data(), n);
    text.remove_prefix(n);
    return static_cast<ssize_t>(n);
  }
};

}  // namespace page_text::detail

#endif  // PAGETEXT_SCAN_RULES_H_
