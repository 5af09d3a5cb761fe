// Block-wise scanning of page text into word tokens.
//
// `scan_page_text` reads a file descriptor to its end in large blocks and
// hands every finished raw word, as its word token, to a sink. Tokens are
// views into the block (or into a carry buffer for a word that runs over a
// block boundary) and are valid only during the call; no allocation happens
// per token.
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

// Reads `size` bytes at most into `data`, retrying when a signal interrupts
// the read. Returns the number of bytes read, 0 at the end of input, or -1.
inline ssize_t read_block(int fd, char* data, std::size_t size) {
  for (;;) {
    ssize_t n = ::read(fd, data, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

// Reads `fd` to its end in blocks of `block_size` bytes (tests use tiny
// blocks to put block ends everywhere) and reports its words to `sink`.
template <class Sink>
read_status scan_page_text(int fd, Sink& sink, std::size_t block_size = kBlockSize) {
  constexpr bool kEveryWord = Sink::kEveryWord;
  // One byte more than a block holds: a blank after the data stops the word
  // scan without a bounds test on every byte.
  std::unique_ptr<char[]> block(new char[block_size + 1]);
  std::string carry;  // the start of a raw word that runs over a block end
  bool skip_lf = false;
  bool any_read = false;
  read_status status = read_status::ok;

  auto finish = [&sink](char* raw, std::size_t size) {
    sink.on_word(lower_word_token(raw, size));
  };

  for (;;) {
    ssize_t got = read_block(fd, block.get(), block_size);
    if (got < 0) {
      status = any_read ? read_status::read_error : read_status::unreadable;
      break;
    }
    any_read = true;
    if (got == 0) break;
    std::size_t n = static_cast<std::size_t>(got);
    if constexpr (requires { sink.on_block(block.get(), n); }) {
      sink.on_block(block.get(), n);
    }
    char* p = block.get();
    char* const end = p + n;
    *end = ' ';
    if (skip_lf) {
      skip_lf = false;
      if (*p == '\n') ++p;
    }
    char* start = p;  // start of the current raw word within this block
    for (;;) {
      while (!is_white_space(static_cast<unsigned char>(*p))) ++p;
      if (p == end) {
        carry.append(start, p);
        break;
      }
      if (!carry.empty()) {
        carry.append(start, p);
        finish(carry.data(), carry.size());
        carry.clear();
      } else if (kEveryWord || p != start) {
        finish(start, static_cast<std::size_t>(p - start));
      }
      const char c = *p++;
      if (c == kFormfeed) {
        sink.on_formfeed();
      } else if (kEveryWord && c == '\r') {
        // CR LF is one line end; the LF may open the next block.
        if (p == end) {
          skip_lf = true;
        } else if (*p == '\n') {
          ++p;
        }
      }
      if constexpr (!kEveryWord) {
        for (; p != end && is_white_space(static_cast<unsigned char>(*p)); ++p) {
          if (*p == kFormfeed) sink.on_formfeed();
        }
      }
      start = p;
    }
  }
  if (!carry.empty()) {
    finish(carry.data(), carry.size());
  } else if (kEveryWord && status != read_status::unreadable) {
    sink.on_word({});
  }
  return status;
}

}  // namespace page_text

#endif  // TERMSIFT_PAGE_SCAN_H_
