// The scan of page text for the candidates report: raw words with what the
// term rules and the ranking need to know about each, and the lines and
// pages they stand in.
//
// The text is cut as everywhere (page_text.h): raw words at white space (and
// at the split bytes of term_rules.h),
// tokens from the first to the last letter. Besides, the scan keeps what the
// block scanner of the counting drops:
//
//   cut before / after   the raw word has bytes before its first letter /
//                        after its last (punctuation, digits, quotes)
//   digit cut            a digit is among those bytes ("10pt", "3rd")
//   capital              the token begins with a capital as written
//   single space         exactly one white-space byte, or a CR LF pair,
//                        stands between this raw word and the one before
//                        it on the same page
//   sentence start       the raw word is the first of its page, or the one
//                        before it ends in '.', '!', '?' or ':'
//
// Under the Unicode rules (term_rules.unicode) raw words end at the
// white-space characters of those rules, a token runs from the first to the
// last letter of the raw word (a mark that belongs to a letter counts), and
// a token with a byte of 0x80 or more is normalised as for every report
// (unicode_rules.h); one that is left with fewer than two characters is
// reported without a token, as a short token is. A capital is a first
// letter of category Lu or Lt, and "single space" means one white-space
// character. No character is cut at a block end: the start of one that the
// block cuts short is held back for the next.
//
// A line ends at a line feed or a formfeed, and the end of input ends the
// last one. A line's text is handed over without its line feed and without
// the carriage return of a CR LF pair, and only its first kLineKeep bytes
// are kept; its full length comes with it.
#ifndef TERMSIFT_TERM_SCAN_H_
#define TERMSIFT_TERM_SCAN_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fd_io.h"
#include "page_scan.h"
#include "page_text.h"
#include "term_rules.h"
#include "unicode_rules.h"

namespace termsift {

struct raw_word {
  std::string_view token;     // lower-cased; empty when the raw word holds no letter
  std::string_view spelling;  // the token's bytes as written
  bool cut_before = false;
  bool cut_after = false;
  bool digit_cut = false;
  bool capital = false;
  bool single_space = false;
  bool sentence_start = false;
};

inline constexpr std::size_t kLineKeep = 256;

// A sink of scan_terms provides:
//   void on_word(const raw_word& word);                  views valid during the call
//   void on_line(std::string_view kept, std::size_t size);  after the line's words
//   void on_page_end();                                   after the formfeed's line
// The end of input ends the last line when it has bytes, but no page: the
// caller knows that the reading has ended.
//   void on_block(const char* data, std::size_t size);   (optional) every block as read
//   void on_line_at(std::uint64_t offset, std::string_view kept, std::size_t size);
//                                                         (optional) in place of on_line,
//                                                         with the offset of the line's
//                                                         first byte in the text read

namespace detail {

// What the scan carries from one block to the next.
struct term_scan_state {
  const term_rules* rules = nullptr;
  std::string word;  // the start of a raw word that runs over a block end
  std::string line;  // the kept start of the current line
  std::size_t line_size = 0;
  std::uint64_t offset = 0;      // bytes of the blocks before the current one
  std::uint64_t line_start = 0;  // offset of the current line's first byte
  std::size_t gap = 2;           // white-space bytes since the last raw word; 2 at a page start
  bool after_cr = false;         // the last byte was a CR
  bool sentence_end = true;
  std::string token;  // the lower-cased token of the word being reported
  // Under the Unicode rules: the forms of the tokens normalised so far.
  std::unique_ptr<page_text::token_normaliser> normaliser;
};

inline bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

template <class Sink>
void report_word(term_scan_state& state, std::string_view raw, Sink& sink) {
  raw_word word;
  std::size_t first = 0;
  while (first < raw.size() && !page_text::is_letter(static_cast<unsigned char>(raw[first]))) {
    ++first;
  }
  if (first < raw.size()) {
    std::size_t last = raw.size() - 1;
    while (!page_text::is_letter(static_cast<unsigned char>(raw[last]))) --last;
    word.spelling = raw.substr(first, last - first + 1);
    state.token.assign(word.spelling);
    for (char& c : state.token)
      c = static_cast<char>(page_text::to_lower(static_cast<unsigned char>(c)));
    word.token = state.token;
    word.cut_before = first > 0;
    word.cut_after = last + 1 < raw.size();
    for (std::size_t i = 0; i < first; ++i)
      word.digit_cut |= is_digit(static_cast<unsigned char>(raw[i]));
    for (std::size_t i = last + 1; i < raw.size(); ++i) {
      word.digit_cut |= is_digit(static_cast<unsigned char>(raw[i]));
    }
    word.capital = raw[first] >= 'A' && raw[first] <= 'Z';
  } else {
    word.cut_before = word.cut_after = true;
    for (const char c : raw)
      word.digit_cut = word.digit_cut || is_digit(static_cast<unsigned char>(c));
  }
  word.single_space = state.gap == 1;
  word.sentence_start = state.sentence_end;
  const char end = raw.back();
  state.sentence_end = end == '.' || end == '!' || end == '?' || end == ':';
  state.gap = 0;
  sink.on_word(word);
}

// The length of the white-space character at data[i] under the Unicode
// rules of `rules` (white space of those rules, or a split character), or 0
// when it is none; `n` bytes may be read.
inline std::size_t unicode_white_at(const term_rules& rules, const char* data, std::size_t i,
                                    std::size_t n) {
  const auto c = static_cast<unsigned char>(data[i]);
  if (c < 0x80) return rules.white[c] ? 1 : 0;
  const page_text::utf8_char ch =
      page_text::decode_utf8(reinterpret_cast<const unsigned char*>(data) + i, n - i);
  if (!ch.valid) return rules.unicode_split.invalid_bytes[c] ? 1 : 0;
  const std::vector<char32_t>& others = rules.unicode_split.others;
  if (page_text::unicode_char_class(ch.code) == page_text::char_class::white ||
      std::find(others.begin(), others.end(), ch.code) != others.end()) {
    return ch.length;
  }
  return 0;
}

// The length of the character at data[i] (an invalid byte is one).
inline std::size_t char_length_at(const char* data, std::size_t i, std::size_t n) {
  if (static_cast<unsigned char>(data[i]) < 0x80) return 1;
  return page_text::decode_utf8(reinterpret_cast<const unsigned char*>(data) + i, n - i).length;
}

// report_word under the Unicode rules: a raw word of ASCII alone is cut as
// under the byte rules (its letters and white space are the same).
template <class Sink>
void report_unicode_word(term_scan_state& state, std::string_view raw, Sink& sink) {
  if (page_text::is_ascii(raw.data(), raw.size())) {
    report_word(state, raw, sink);
    return;
  }
  raw_word word;
  state.token.assign(raw);
  const std::string_view letters = page_text::unicode_word_token(state.token.data(), raw.size());
  const std::size_t first =
      letters.empty() ? raw.size() : static_cast<std::size_t>(letters.data() - state.token.data());
  const std::size_t end = letters.empty() ? raw.size() : first + letters.size();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (i == first) i = end;
    if (i < raw.size()) word.digit_cut |= is_digit(static_cast<unsigned char>(raw[i]));
  }
  word.cut_before = first > 0;
  word.cut_after = end < raw.size() || letters.empty();
  if (!letters.empty()) {
    word.spelling = raw.substr(first, letters.size());
    const page_text::utf8_char lead = page_text::decode_utf8(
        reinterpret_cast<const unsigned char*>(raw.data()) + first, raw.size() - first);
    word.capital = lead.code < 0x80 ? (lead.code >= 'A' && lead.code <= 'Z')
                                    : lead.valid && page_text::is_unicode_capital(lead.code);
    if (page_text::is_ascii(letters.data(), letters.size())) {
      word.token = letters;
    } else {
      if (!state.normaliser) state.normaliser = std::make_unique<page_text::token_normaliser>();
      const page_text::normalised_token normal =
          page_text::normalise_token(*state.normaliser, letters);
      if (normal.characters >= 2) word.token = normal.text;
    }
  }
  word.single_space = state.gap == 1;
  word.sentence_start = state.sentence_end;
  const char last = raw.back();
  state.sentence_end = last == '.' || last == '!' || last == '?' || last == ':';
  state.gap = 0;
  sink.on_word(word);
}

template <bool kUnicode, class Sink>
void report_any_word(term_scan_state& state, std::string_view raw, Sink& sink) {
  if constexpr (kUnicode) {
    report_unicode_word(state, raw, sink);
  } else {
    report_word(state, raw, sink);
  }
}

// Ends the current line, whose kept text is `kept` and whose length is
// `size` (CR included).
template <class Sink>
void end_line(term_scan_state& state, std::string_view kept, std::size_t size, Sink& sink) {
  // The CR of a CR LF pair is part of the line end, not of the line.
  if (state.after_cr && size > 0) {
    --size;
    if (kept.size() > size) kept = kept.substr(0, size);
  }
  if constexpr (requires { sink.on_line_at(state.line_start, kept, size); }) {
    sink.on_line_at(state.line_start, kept, size);
  } else {
    sink.on_line(kept, size);
  }
  state.line.clear();
  state.line_size = 0;
}

template <class Sink>
void end_line(term_scan_state& state, Sink& sink) {
  end_line(state, state.line, state.line_size, sink);
}

// The length of the white-space character at data[i], 0 for none.
template <bool kUnicode>
std::size_t white_at(const term_rules& rules, const char* data, std::size_t i, std::size_t n) {
  if constexpr (kUnicode) {
    return unicode_white_at(rules, data, i, n);
  } else {
    return rules.is_white_space(static_cast<unsigned char>(data[i])) ? 1 : 0;
  }
}

// The end of the raw word that goes on at data[i]: the first white-space
// character at or after i, or n.
template <bool kUnicode>
std::size_t word_end(const term_rules& rules, const char* data, std::size_t i, std::size_t n) {
  if constexpr (kUnicode) {
    while (i < n) {
      const auto c = static_cast<unsigned char>(data[i]);
      if (c < 0x80) {
        if (rules.white[c]) break;
        ++i;
        continue;
      }
      if (unicode_white_at(rules, data, i, n) > 0) break;
      i += char_length_at(data, i, n);
    }
  } else {
    while (i < n && !rules.is_white_space(static_cast<unsigned char>(data[i]))) ++i;
  }
  return i;
}

template <bool kUnicode, class Sink>
void scan_block(term_scan_state& state, const char* data, std::size_t n, Sink& sink) {
  std::size_t i = 0;
  std::size_t line_start = 0;
  auto keep_line = [&](std::size_t end) {
    const std::size_t room = kLineKeep - std::min(kLineKeep, state.line.size());
    state.line.append(data + line_start, std::min(room, end - line_start));
    state.line_size += end - line_start;
  };
  // A raw word carried over from the last block goes on to its first end here.
  if (!state.word.empty()) {
    i = word_end<kUnicode>(*state.rules, data, 0, n);
    state.word.append(data, i);
    if (i == n) {
      keep_line(n);
      state.offset += n;
      return;
    }
    report_any_word<kUnicode>(state, state.word, sink);
    state.word.clear();
  }
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    const std::size_t white = white_at<kUnicode>(*state.rules, data, i, n);
    if (white == 0) {
      state.after_cr = false;
      const std::size_t start = i;
      i = word_end<kUnicode>(*state.rules, data, i, n);
      if (i == n) {
        state.word.assign(data + start, n - start);
        break;
      }
      report_any_word<kUnicode>(state, std::string_view(data + start, i - start), sink);
      continue;
    }
    i += white;
    if (c == '\n' || c == page_text::kFormfeed) {
      // A CR LF pair stands for one white-space byte.
      if (!(c == '\n' && state.after_cr)) ++state.gap;
      if (state.line_size == 0) {
        // The whole line is in this block: no copy.
        const std::size_t size = i - 1 - line_start;
        end_line(state, std::string_view(data + line_start, std::min(size, kLineKeep)), size, sink);
      } else {
        keep_line(i - 1);
        end_line(state, sink);
      }
      line_start = i;
      state.line_start = state.offset + i;
      state.after_cr = false;
      if (c == page_text::kFormfeed) {
        sink.on_page_end();
        state.gap = 2;
        state.sentence_end = true;
      }
      continue;
    }
    ++state.gap;
    state.after_cr = c == '\r';
  }
  keep_line(n);
  state.offset += n;
}

// scan_block under the rules of `state`, for text that is whole in memory.
template <class Sink>
void scan_text_block(term_scan_state& state, const char* data, std::size_t n, Sink& sink) {
  if (state.rules->unicode) {
    scan_block<true>(state, data, n, sink);
  } else {
    scan_block<false>(state, data, n, sink);
  }
}

}  // namespace detail

namespace detail {

template <bool kUnicode, class Sink>
page_text::read_status scan_terms_with(int fd, Sink& sink, std::size_t block_size,
                                       const term_rules& rules) {
  // Room for the start of a character held back from the block before.
  constexpr std::size_t kHeldMax = kUnicode ? 3 : 0;
  std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(block_size + kHeldMax);
  term_scan_state state;
  state.rules = &rules;
  std::size_t held = 0;
  bool any_read = false;
  page_text::read_status status = page_text::read_status::ok;
  for (;;) {
    const ssize_t got = page_text::read_block(fd, block.get() + held, block_size);
    if (got < 0) {
      status = any_read ? page_text::read_status::read_error : page_text::read_status::unreadable;
      break;
    }
    any_read = true;
    if (got == 0) break;
    const std::size_t size = static_cast<std::size_t>(got);
    if constexpr (requires { sink.on_block(block.get(), size); }) {
      sink.on_block(block.get() + held, size);
    }
    std::size_t n = held + size;
    std::size_t tail = 0;
    if constexpr (kUnicode) tail = page_text::incomplete_tail(block.get(), n);
    scan_block<kUnicode>(state, block.get(), n - tail, sink);
    std::memmove(block.get(), block.get() + n - tail, tail);
    held = tail;
  }
  if (status == page_text::read_status::unreadable) return status;
  // What was held back at the end of input is bytes of their own.
  if (held > 0) scan_block<kUnicode>(state, block.get(), held, sink);
  if (!state.word.empty()) {
    report_any_word<kUnicode>(state, state.word, sink);
    state.word.clear();
  }
  if (state.line_size > 0) end_line(state, sink);
  return status;
}

}  // namespace detail

// Reads `fd` to its end in blocks of `block_size` bytes and reports its raw
// words, lines and page ends to `sink`, raw words cut at the white space of
// `rules`. Returns how the reading ended; what
// was read before a read error has been reported.
template <class Sink>
page_text::read_status scan_terms(int fd, Sink& sink,
                                  std::size_t block_size = page_text::kBlockSize,
                                  const term_rules& rules = byte_term_rules()) {
  if (rules.unicode) return detail::scan_terms_with<true>(fd, sink, block_size, rules);
  return detail::scan_terms_with<false>(fd, sink, block_size, rules);
}

}  // namespace termsift

#endif  // TERMSIFT_TERM_SCAN_H_
