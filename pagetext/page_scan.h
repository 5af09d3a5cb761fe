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
//   static constexpr bool kOriginalWords;   (optional, with kEveryWord)
//       true: the text is not lower-cased, and the sink gets
//       on_word(token, raw) instead: the token in the text's own case and
//       the raw word it was cut from, the token a view inside it (for an
//       empty token, an empty view). For sinks that need the spelling of a
//       word or the bytes cut off its ends.
//   void on_formfeed();
//       called after the word in front of a formfeed has been reported.
//   void on_block(char* data, std::size_t size);   (optional)
//       every block as read, before it is cut into words; the sink may
//       rewrite its bytes in place (turn them into blanks, for example).
#ifndef PAGETEXT_PAGE_SCAN_H_
#define PAGETEXT_PAGE_SCAN_H_

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fd_io.h"
#include "page_text.h"

namespace page_text {

enum class read_status {
  ok,          // read to the end
  unreadable,  // the very first read failed: the input opens but cannot be read
  read_error,  // a read failed after some input had been read
};

inline constexpr std::size_t kBlockSize = std::size_t{1} << 18;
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

template <class Sink>
constexpr bool original_words() {
  if constexpr (requires { Sink::kOriginalWords; }) {
    return Sink::kOriginalWords;
  } else {
    return false;
  }
}

// Hands a finished raw word's token to `sink`, with the raw word itself
// for a sink that wants original words.
template <class Sink>
void report_word(Sink& sink, std::string_view token, std::string_view raw) {
  if constexpr (original_words<Sink>()) {
    sink.on_word(token, raw);
  } else {
    sink.on_word(token);
  }
}

// The word token of the raw word `raw`, in its own case.
inline std::string_view word_token(std::string_view raw) {
  std::size_t first = 0;
  while (first < raw.size() && !is_letter(static_cast<unsigned char>(raw[first]))) ++first;
  if (first == raw.size()) return raw.substr(0, 0);
  std::size_t last = raw.size() - 1;
  while (!is_letter(static_cast<unsigned char>(raw[last]))) --last;
  return raw.substr(first, last - first + 1);
}

// Hands the carried start of a raw word, now complete, to `sink` as a
// token, and empties the carry.
template <class Sink>
void finish_carry(std::string& carry, Sink& sink) {
  carry.append(kTokenPadding, ' ');
  const std::size_t size = carry.size() - kTokenPadding;
  if constexpr (original_words<Sink>()) {
    const std::string_view raw(carry.data(), size);
    sink.on_word(word_token(raw), raw);
  } else {
    sink.on_word(lower_word_token(carry.data(), size));
  }
  carry.clear();
}

// Reports every raw word of one classified block of `n` bytes, empty ones
// included, and the formfeeds after them, for sinks that want every word.
// A CR LF pair is one line end; `skip_lf` says that a CR ended the last
// block, so that an LF opening this one belongs to it.
template <class Sink>
void scan_every_word_block(const char* data, std::size_t n, const std::uint64_t* white,
                           const std::uint64_t* letters, std::string& carry, bool& skip_lf,
                           Sink& sink) {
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
    if (!carry.empty()) {
      carry.append(data + pos, end - pos);
      finish_carry(carry, sink);
    } else {
      const std::size_t first = next_set_bit(letters, pos, end);
      const std::string_view raw(data + pos, end - pos);
      if (first == end) {
        report_word(sink, raw.substr(0, 0), raw);
      } else {
        const std::size_t last = last_set_bit(letters, end - 1);
        report_word(sink, std::string_view(data + first, last - first + 1), raw);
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
template <class Sink>
void scan_counted_block(char* data, std::size_t n, std::uint64_t* white,
                        const std::uint64_t* letters, std::string& carry, Sink& sink) {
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
      finish_carry(carry, sink);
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
        finish_carry(carry, sink);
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

}  // namespace detail

// Reads `fd` to its end in blocks of `block_size` bytes (tests use tiny
// blocks to put block ends everywhere) and reports its words to `sink`.
//
// Each block is first lower-cased and classified as a whole (see
// classify_block), so that word ends and letters are found by bit scans
// rather than by a branch on every byte.
template <class Sink>
read_status scan_page_text(int fd, Sink& sink, std::size_t block_size = kBlockSize) {
  constexpr bool kEveryWord = Sink::kEveryWord;
  // Room for padding with blanks up to a whole number of 64-byte groups, at
  // least one: a blank after the data ends the last word of the block.
  // Zeroed once, so that whatever is read past the padding is defined.
  std::unique_ptr<char[]> block = std::make_unique<char[]>(block_size + 64);
  const std::size_t bit_words = block_size / 64 + 2;
  std::unique_ptr<std::uint64_t[]> white(new std::uint64_t[bit_words]);
  std::unique_ptr<std::uint64_t[]> letters(new std::uint64_t[bit_words]);
  std::string carry;  // the start of a raw word that runs over a block end
  bool skip_lf = false;
  bool any_read = false;
  read_status status = read_status::ok;

  for (;;) {
    ssize_t got = read_block(fd, block.get(), block_size);
    if (got < 0) {
      status = any_read ? read_status::read_error : read_status::unreadable;
      break;
    }
    any_read = true;
    if (got == 0) break;
    const std::size_t n = static_cast<std::size_t>(got);
    if constexpr (requires { sink.on_block(block.get(), n); }) {
      sink.on_block(block.get(), n);
    }
    char* const data = block.get();
    classify_block(data, n, white.get(), letters.get(), !detail::original_words<Sink>());
    if constexpr (kEveryWord) {
      detail::scan_every_word_block(data, n, white.get(), letters.get(), carry, skip_lf, sink);
    } else {
      detail::scan_counted_block(data, n, white.get(), letters.get(), carry, sink);
    }
  }
  if (!carry.empty()) {
    detail::finish_carry(carry, sink);
  } else if (kEveryWord && status != read_status::unreadable) {
    detail::report_word(sink, std::string_view(), std::string_view());
  }
  return status;
}

}  // namespace page_text

#endif  // PAGETEXT_PAGE_SCAN_H_
