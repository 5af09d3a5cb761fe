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
//   void on_block(const char* data, std::size_t size);   (optional)
//       every block as read, before it is cut into words.
#ifndef TERMSIFT_PAGE_SCAN_H_
#define TERMSIFT_PAGE_SCAN_H_

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "page_text.h"

namespace page_text {

enum class read_status {
  ok,          // read to the end
  unreadable,  // the very first read failed: the input opens but cannot be read
  read_error,  // a read failed after some input had been read
};

inline constexpr std::size_t kBlockSize = std::size_t{1} << 18;
inline constexpr std::size_t kTokenPadding = 16;

// Reads `size` bytes at most into `data`, retrying when a signal interrupts
// the read. Returns the number of bytes read, 0 at the end of input, or -1.
inline ssize_t read_block(int fd, char* data, std::size_t size) {
  for (;;) {
    ssize_t n = ::read(fd, data, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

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

// The position of the first clear bit of `bits` at or after `from`, or
// `limit` when there is none before `limit`.
inline std::size_t next_clear_bit(const std::uint64_t* bits, std::size_t from, std::size_t limit) {
  std::size_t i = from >> 6;
  std::uint64_t word = ~bits[i] & (~std::uint64_t{0} << (from & 63));
  while (word == 0) {
    if ((++i << 6) >= limit) return limit;
    word = ~bits[i];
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
    classify_block(data, n, white.get(), letters.get());

    std::size_t next_formfeed = kEveryWord ? n : detail::find_formfeed(data, 0, n);
    std::size_t pos = 0;
    if (skip_lf) {
      skip_lf = false;
      if (data[0] == '\n') pos = 1;
    }
    for (;;) {
      // The raw word [pos, end) ends at the next white-space byte; the blank
      // padding guarantees one at n at the latest.
      const std::size_t end = detail::next_set_bit(white.get(), pos, n);
      if (end == n) {
        carry.append(data + pos, n - pos);
        break;
      }
      if (!carry.empty()) {
        carry.append(data + pos, end - pos);
        carry.append(kTokenPadding, ' ');
        sink.on_word(lower_word_token(carry.data(), carry.size() - kTokenPadding));
        carry.clear();
      } else if (kEveryWord || end != pos) {
        const std::size_t first = detail::next_set_bit(letters.get(), pos, end);
        if (first == end) {
          sink.on_word({});
        } else {
          const std::size_t last = detail::last_set_bit(letters.get(), end - 1);
          sink.on_word(std::string_view(data + first, last - first + 1));
        }
      }
      if constexpr (kEveryWord) {
        const char c = data[end];
        pos = end + 1;
        if (c == kFormfeed) {
          sink.on_formfeed();
        } else if (c == '\r') {
          // CR LF is one line end; the LF may open the next block.
          if (pos == n) {
            skip_lf = true;
          } else if (data[pos] == '\n') {
            ++pos;
          }
        }
      } else {
        // Skip the whole run of white space, reporting the formfeeds in it.
        pos = detail::next_clear_bit(white.get(), end + 1, n);
        while (next_formfeed < pos) {
          sink.on_formfeed();
          next_formfeed = detail::find_formfeed(data, next_formfeed + 1, n);
        }
      }
    }
  }
  if (!carry.empty()) {
    carry.append(kTokenPadding, ' ');
    sink.on_word(lower_word_token(carry.data(), carry.size() - kTokenPadding));
  } else if (kEveryWord && status != read_status::unreadable) {
    sink.on_word({});
  }
  return status;
}

}  // namespace page_text

#endif  // TERMSIFT_PAGE_SCAN_H_
