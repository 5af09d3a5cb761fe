// Block-wise scanning of page text into word tokens.
//
// `scan_page_text` reads a file descriptor to its end in large blocks and
// hands every finished raw word, as its word token, to a sink. Tokens are
// views into the block (or into a carry buffer for a word that runs over a
// block boundary) and are valid only during the call; no allocation happens
// per token. At least kTokenPadding bytes after the end of every token can
// be read, so that a token's first bytes can be loaded whole.
//
// A sink provides:
//
//   static constexpr bool kEveryWord;
//       false: only non-empty raw words are reported, and runs of white
//              space are skipped (enough for counting, where an empty token
//              is never counted);
//       true:  every white-space byte finishes a raw word, so two white-space
//              bytes in a row report an empty token between them, and the end
//              of input reports the last raw word even when it is empty. A
//              carriage return directly followed by a line feed counts as
//              that line feed alone, as when the text is read in text mode.
//   void on_word(std::string_view token);
//       the token of a finished raw word, lower-cased; may be empty.
//   void on_formfeed();
//       called after the word in front of a formfeed has been reported.
//   void on_line_end();   (optional, with kEveryWord)
//       called after the word in front of a line end (a line feed, a
//       carriage return, or CR LF as one) has been reported; a formfeed
//       calls on_formfeed alone.
//   void on_block(char* data, std::size_t size);   (optional)
//       every block as read, before it is cut into words; the sink may
//       rewrite its bytes in place (turn them into blanks, for example).
//   static constexpr bool kWordCuts = true;   (optional, with kEveryWord)
//       the sink gets on_word(token, word_cuts) instead, which also says
//       whether bytes were cut off the raw word before its first letter or
//       after its last.
//   static constexpr bool kOriginalCase = true;   (optional)
//       under the byte rules the text is not lower-cased: tokens come in
//       the text's own case (under the Unicode rules they are normalised
//       as ever).
//   bool wants_spelling() const;   (optional, with kWordCuts)
//       when it returns true, under the Unicode rules the sink gets
//       on_word(token, cuts, spelling) instead: the normalised token and
//       the token as the text spells it (--display-case).
//   static constexpr bool kCountedTokensOnly = true;      (optional)
//       only tokens of at least two characters matter: under the Unicode
//       rules a token of one character is reported as an empty one.
//
// The byte rules are the default; scan_page_text with a word_rules value
// picks the instantiation for the rules in force once, so that the scan of
// the byte rules carries no test of options.
#ifndef PAGETEXT_PAGE_SCAN_H_
#define PAGETEXT_PAGE_SCAN_H_

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fd_io.h"
#include "page_text.h"
#include "scan_rules.h"
#include "word_rules.h"

namespace page_text {

enum class read_status {
  ok,          // read to the end
  unreadable,  // the very first read failed: the input opens but cannot be read
  read_error,  // a read failed after some input had been read
};

// The size of the blocks the programs read. Fuzz builds set a smaller one
// (their inputs are tens of kilobytes): a block of this size is then no
// longer mapped and poisoned afresh under the sanitizers for each input,
// and the default reading crosses block ends within an input too.
#ifdef PAGETEXT_BLOCK_SIZE
inline constexpr std::size_t kBlockSize = PAGETEXT_BLOCK_SIZE;
#else
inline constexpr std::size_t kBlockSize = std::size_t{1} << 18;
#endif
inline constexpr std::size_t kTokenPadding = 16;

namespace detail {

// The position of the first set bit of `bits` at or after `from`, or `limit`
// when there is none before `limit`.
inline std::size_t next_set_bit(const std::uint64_t* bits, std::size_t from, std::size_t limit) {
  std::size_t i = from >> 6;
  std::uint64_t word = bits[i] & (~std::uint64_t{0} << (from & 63));
  while (word == 0) {
    if ((++i << 6) >= limit) return limit;
    word = bits[i];
  }
  const std::size_t found = (i << 6) + static_cast<std::size_t>(__builtin_ctzll(word));
  return found < limit ? found : limit;
}

// The position of the last set bit of `bits` at or before `from`; there must
// be one.
inline std::size_t last_set_bit(const std::uint64_t* bits, std::size_t from) {
  std::size_t i = from >> 6;
  const unsigned shift = 63 - static_cast<unsigned>(from & 63);
  std::uint64_t word = (bits[i] << shift) >> shift;
  while (word == 0) word = bits[--i];
  return (i << 6) + 63 - static_cast<std::size_t>(__builtin_clzll(word));
}

// The position of the first formfeed in data[from, n), or n.
inline std::size_t find_formfeed(const char* data, std::size_t from, std::size_t n) {
  const void* found = std::memchr(data + from, kFormfeed, n - from);
  return found == nullptr ? n : static_cast<std::size_t>(static_cast<const char*>(found) - data);
}

// Hands a finished raw word's token to `sink`, with its cuts for a sink
// that wants them.
template <class Sink>
void report_word(Sink& sink, std::string_view token, word_cuts cuts) {
  if constexpr (wants_cuts<Sink>()) {
    sink.on_word(token, cuts);
  } else {
    sink.on_word(token);
  }
}

// Hands the carried start of a raw word, now complete, to `sink` as its
// token under `rules`, and empties the carry.
template <class Rules, class Sink>
void finish_carry(std::string& carry, Rules& rules, Sink& sink) {
  carry.append(kTokenPadding, ' ');
  const std::size_t size = carry.size() - kTokenPadding;
  const std::string_view token = rules.word_token(carry.data(), size);
  word_cuts cuts;
  if (!token.empty()) {
    cuts = {token.data() != carry.data(), token.data() + token.size() != carry.data() + size};
  }
  report_word(sink, token, cuts);
  carry.clear();
}

// Reports every raw word of one classified block of `n` bytes, empty ones
// included, and the formfeeds after them, for sinks that want every word.
// A CR LF pair is one line end; `skip_lf` says that a CR ended the last
// block, so that an LF opening this one belongs to it.
template <class Rules, class Sink>
void scan_every_word_block(const char* data, std::size_t n, const std::uint64_t* white,
                           const std::uint64_t* letters, std::string& carry, bool& skip_lf,
                           Rules& rules, Sink& sink) {
  std::size_t pos = 0;
  if (skip_lf) {
    skip_lf = false;
    if (data[0] == '\n') pos = 1;
  }
  for (;;) {
    // The raw word [pos, end) ends at the next white-space byte; the blank
    // padding guarantees one at n at the latest.
    const std::size_t end = next_set_bit(white, pos, n);
    if (end == n) {
      carry.append(data + pos, n - pos);
      return;
    }
    // A white-space character of several bytes carries its bit on its
    // last byte: the raw word ends where the character begins.
    const std::size_t word_end = rules.white_start(data, pos, end);
    if (!carry.empty()) {
      carry.append(data + pos, word_end - pos);
      finish_carry(carry, rules, sink);
    } else {
      const std::size_t first = next_set_bit(letters, pos, word_end);
      if (first == word_end) {
        report_word(sink, {}, {});
      } else {
        const std::size_t last = last_set_bit(letters, word_end - 1);
        report_word(sink, std::string_view(data + first, last - first + 1),
                    {first != pos, last + 1 != word_end});
      }
    }
    const char c = data[end];
    pos = end + 1;
    if (c == kFormfeed) {
      sink.on_formfeed();
    } else if (c == '\r') {
      if (pos == n) {
        skip_lf = true;
      } else if (data[pos] == '\n') {
        ++pos;
      }
      if constexpr (requires { sink.on_line_end(); }) sink.on_line_end();
    } else if (c == '\n') {
      if constexpr (requires { sink.on_line_end(); }) sink.on_line_end();
    }
  }
}

// Reports the non-empty raw words of one classified block of `n` bytes and
// the formfeeds between them, for sinks that skip empty words. Raw words
// are found 64 bytes at a time from the white-space bitmap: in each group,
// one mask marks the first byte of every raw word and another its last
// byte, and since raw words do not overlap, the k-th first byte goes with
// the k-th last byte (after the end of a word begun in an earlier group).
// That costs a few instructions per word and few branches that depend on
// the text. `carry` holds the start of a raw word that ran over the end of
// the last block, and receives the one that runs over the end of this.
template <class Rules, class Sink>
void scan_counted_block(char* data, std::size_t n, std::uint64_t* white,
                        const std::uint64_t* letters, std::string& carry, Rules& rules,
                        Sink& sink) {
  const std::size_t groups = n / 64 + 1;  // the data and its blank padding
  white[groups] = ~std::uint64_t{0};      // and beyond it, white space
  std::size_t next_formfeed = find_formfeed(data, 0, n);
  auto formfeeds_before = [&](std::size_t position) {
    while (next_formfeed < position) {
      sink.on_formfeed();
      next_formfeed = find_formfeed(data, next_formfeed + 1, n);
    }
  };
  auto is_letter_at = [letters](std::size_t i) { return (letters[i >> 6] >> (i & 63)) & 1; };
  // The raw word data[first, last], which does not reach the end of the data.
  auto word = [&](std::size_t first, std::size_t last) {
    formfeeds_before(first);
    if (!is_letter_at(first)) first = next_set_bit(letters, first, last + 1);
    if (first > last) {
      sink.on_word({});
      return;
    }
    if (!is_letter_at(last)) last = last_set_bit(letters, last);
    sink.on_word(std::string_view(data + first, last - first + 1));
  };

  // A word carried over from the last block either ended there (this block
  // starts with white space) or goes on to its first end here.
  bool open = false;  // a raw word is open at the start of the group
  std::size_t open_first = 0;
  bool open_in_carry = false;
  if (!carry.empty()) {
    if (white[0] & 1) {
      finish_carry(carry, rules, sink);
    } else {
      open = true;
      open_in_carry = true;
    }
  }
  // The white-space bit of the byte before the group: a word carried over
  // into this block has none before it.
  std::uint64_t before = open ? 0 : 1;
  for (std::size_t g = 0; g < groups; ++g) {
    const std::uint64_t w = white[g];
    std::uint64_t firsts = ~w & ((w << 1) | before);
    std::uint64_t lasts = ~w & ((w >> 1) | (white[g + 1] << 63));
    before = w >> 63;
    const std::size_t base = g * 64;
    if (open) {
      if (lasts == 0) continue;  // the open word fills the group
      const std::size_t last = base + static_cast<std::size_t>(__builtin_ctzll(lasts));
      lasts &= lasts - 1;
      open = false;
      if (last + 1 == n) {  // it may go on in the next block
        if (open_in_carry) {
          carry.append(data, n);
        } else {
          carry.assign(data + open_first, n - open_first);
        }
        break;
      }
      if (open_in_carry) {
        open_in_carry = false;
        carry.append(data, last + 1);
        finish_carry(carry, rules, sink);
      } else {
        word(open_first, last);
      }
    }
    while (firsts != 0) {
      const std::size_t first = base + static_cast<std::size_t>(__builtin_ctzll(firsts));
      firsts &= firsts - 1;
      if (lasts == 0) {  // it runs into the next group
        open = true;
        open_first = first;
        break;
      }
      const std::size_t last = base + static_cast<std::size_t>(__builtin_ctzll(lasts));
      lasts &= lasts - 1;
      if (last + 1 == n) {
        formfeeds_before(first);
        carry.assign(data + first, n - first);
        break;
      }
      word(first, last);
    }
  }
  formfeeds_before(n);
}

// Reads `reader` to its end in blocks of `block_size` bytes and reports its
// words under `rules` to `words`, and every block to `blocks` (on_block).
//
// Each block is first lower-cased and classified as a whole (see
// classify_block), so that word ends and letters are found by bit scans
// rather than by a branch on every byte.
template <class Reader, class BlockSink, class Sink, class Rules>
read_status scan_blocks(Reader& reader, BlockSink& blocks, Sink& words, Rules& rules,
                        std::size_t block_size) {
  constexpr bool kEveryWord = Sink::kEveryWord;
  // Room for the held start of a character, and for padding with blanks up
  // to a whole number of 64-byte groups, at least one: a blank after the
  // data ends the last word of the block. What is read past the padding is
  // defined and the same as in a room zeroed whole: each block zeroes the
  // bytes within reach of its end that no read or zeroing has reached
  // before (`defined`), so a short input zeroes a few hundred bytes rather
  // than the room of a whole block.
  constexpr std::size_t kHold = Rules::kHoldsTail ? 3 : 0;
  const std::size_t room = block_size + kHold + 64;
  std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(room);
  std::size_t defined = 0;
  const std::size_t bit_words = (block_size + kHold) / 64 + 2;
  std::unique_ptr<std::uint64_t[]> white(new std::uint64_t[bit_words]);
  std::unique_ptr<std::uint64_t[]> letters(new std::uint64_t[bit_words]);
  std::string carry;  // the start of a raw word that runs over a block end
  bool skip_lf = false;
  bool any_read = false;
  read_status status = read_status::ok;
  char* const data = block.get();
  std::size_t held = 0;  // bytes at the front of the block, kept from the last one

  auto scan = [&](std::size_t n) {
    const std::size_t reach = std::min(room, n + kHold + 128);
    const std::size_t from = std::max(defined, n);
    if (reach > from) std::memset(data + from, 0, reach - from);
    defined = std::max(defined, reach);
    rules.classify(data, n, white.get(), letters.get());
    if constexpr (kEveryWord) {
      scan_every_word_block(data, n, white.get(), letters.get(), carry, skip_lf, rules, words);
    } else {
      scan_counted_block(data, n, white.get(), letters.get(), carry, rules, words);
    }
  };

  for (;;) {
    ssize_t got = reader.read(data + held, block_size);
    if (got < 0) {
      status = any_read ? read_status::read_error : read_status::unreadable;
      break;
    }
    any_read = true;
    if (got == 0) break;
    if constexpr (requires { blocks.on_block(data, std::size_t{0}); }) {
      blocks.on_block(data + held, static_cast<std::size_t>(got));
    }
    const std::size_t n = held + static_cast<std::size_t>(got);
    if constexpr (kHold > 0) {
      const std::size_t tail = incomplete_tail(data, n);
      if (tail == n) {
        held = n;
        continue;
      }
      char kept[kHold > 0 ? kHold : 1];
      std::memcpy(kept, data + n - tail, tail);
      scan(n - tail);
      std::memcpy(data, kept, tail);
      held = tail;
    } else {
      scan(n);
    }
  }
  // The start of a character that the input cuts short: bytes that begin
  // no valid sequence.
  if (held > 0) scan(held);
  if (!carry.empty()) {
    finish_carry(carry, rules, words);
  } else if (kEveryWord && status != read_status::unreadable) {
    report_word(words, {}, {});
  }
  return status;
}

// Normalises the tokens of the Unicode rules, scanned with keep_case, and
// gives `inner` each one with its spelling, as the text has it but for
// presentation forms (spell_token). A token that is its own normal form
// but for 'A'..'Z' is its own spelling and is lower-cased here; the others
// are normalised as unicode_token_sink does.
template <class Inner>
struct unicode_spelling_sink {
  static_assert(Inner::kEveryWord && wants_cuts<Inner>());
  static constexpr bool kEveryWord = true;
  static constexpr bool kWordCuts = true;
  Inner& inner;
  unicode_scan_rules& rules;
  token_normaliser normaliser{};
  token_normaliser spellings{};
  std::string lower{};

  void on_word(std::string_view token, word_cuts cuts) {
    if (rules.normal_token(token)) {
      lower.assign(token);
      for (char& c : lower) c = static_cast<char>(to_lower(static_cast<unsigned char>(c)));
      const std::size_t size = lower.size();
      lower.append(kTokenPadding, ' ');
      inner.on_word(std::string_view(lower.data(), size), cuts, token);
      return;
    }
    const std::string_view spelling = spell_token(spellings, token).text;
    inner.on_word(normalise_token(normaliser, token).text, cuts, spelling);
  }
  void on_formfeed() { inner.on_formfeed(); }
};

// Runs scan_blocks with the instantiation for `rules`.
template <class Reader, class Sink>
read_status scan_with_rules(Reader& reader, Sink& sink, const word_rules& rules,
                            std::size_t block_size) {
  if (rules.unicode) {
    unicode_scan_rules unicode{rules.unicode_split};
    if constexpr (may_want_spelling<Sink>()) {
      if (sink.wants_spelling()) {
        unicode.keep_case = true;
        unicode_spelling_sink<Sink> spelling{sink, unicode};
        return scan_blocks(reader, sink, spelling, unicode, block_size);
      }
    }
    unicode_token_sink<Sink> normalising{sink, unicode};
    return scan_blocks(reader, sink, normalising, unicode, block_size);
  }
  constexpr bool kLowerCase = !original_case<Sink>();
  if (!rules.split_bytes.empty()) {
    split_byte_scan_rules<kLowerCase> split{rules.split_bytes};
    return scan_blocks(reader, sink, sink, split, block_size);
  }
  byte_scan_rules<kLowerCase> bytes;
  return scan_blocks(reader, sink, sink, bytes, block_size);
}

}  // namespace detail

// Reads `fd` to its end in blocks of `block_size` bytes (tests use tiny
// blocks to put block ends everywhere) and reports its words under the byte
// rules to `sink`. `lead` holds bytes of the input that were read from `fd`
// already (to look at its first bytes, where it cannot be repositioned):
// they are taken first, and count as a successful first read.
template <class Sink>
read_status scan_page_text(int fd, Sink& sink, std::size_t block_size = kBlockSize,
                           std::string_view lead = {}) {
  detail::fd_reader reader{fd, lead};
  detail::byte_scan_rules<!detail::original_case<Sink>()> rules;
  return detail::scan_blocks(reader, sink, sink, rules, block_size);
}

// scan_page_text under `rules`.
template <class Sink>
read_status scan_page_text(int fd, Sink& sink, const word_rules& rules,
                           std::size_t block_size = kBlockSize, std::string_view lead = {}) {
  detail::fd_reader reader{fd, lead};
  return detail::scan_with_rules(reader, sink, rules, block_size);
}

// Reports the words of `text` under `rules` to `sink`, as scan_page_text
// does for page text read from a file.
template <class Sink>
void scan_text(std::string_view text, Sink& sink, const word_rules& rules,
               std::size_t block_size = kBlockSize) {
  detail::memory_reader reader{text};
  detail::scan_with_rules(reader, sink, rules, block_size);
}

}  // namespace page_text

#endif  // PAGETEXT_PAGE_SCAN_H_
