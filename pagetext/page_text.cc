/*
 * Turns a block of raw bytes into bitmaps, 64 bytes to a bitmap word, so that word boundaries can
 * be found with bit operations instead of byte tests. classify_block goes first: it pads the
 * block, writes both bitmaps and may lower-case the bytes. mark_split_bytes then relies on that
 * padding and adds bits to the white bitmap. With SSE2 each group is handled in four parts of
 * sixteen bytes, otherwise byte by byte, with the same bits as the result. The stop word test
 * stands apart and works on a finished token.
 */
#include "page_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace page_text {

bool is_stop_word(std::string_view token) {
  // The longest stop words, such as "that", have four bytes. An empty token passes this test but
  // equals none of them.
  if (token.size() > 4) return false;
  return std::find(kStopWords.begin(), kStopWords.end(), token) != kStopWords.end();
}

namespace {

// classify_block, with the lower-casing chosen at compile time so that
// neither form tests it per group.
template <bool kLowerCase>
void classify(char* data, std::size_t size, std::uint64_t* white, std::uint64_t* letters) {
  // Rounds up to a multiple of 64 strictly above size: 63 gives 64, but 64 gives 128. So a blank
  // follows even a full last group and ends its last word.
  const std::size_t padded = (size / 64 + 1) * 64;
  std::memset(data + size, ' ', padded - size);
  for (std::size_t group = 0; group < padded; group += 64) {
    std::uint64_t w = 0;
    std::uint64_t l = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time. Unsigned range tests are done as
    // min(x - low, span) == x - low, since SSE2 has no unsigned compare.
    for (unsigned part = 0; part < 4; ++part) {
      char* p = data + group + 16 * part;
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      // The subtraction wraps, so one unsigned test covers both ends: 0x0D becomes 4 and passes,
      // 0x08 becomes 0xFF and fails.
      const __m128i t = _mm_sub_epi8(v, _mm_set1_epi8(0x09));
      const __m128i is_white = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                                            _mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(4)), t));
      const __m128i u = _mm_sub_epi8(v, _mm_set1_epi8('A'));
      [[maybe_unused]] const __m128i is_upper =
          _mm_cmpeq_epi8(_mm_min_epu8(u, _mm_set1_epi8(25)), u);
      // Setting bit 0x20 folds capitals onto small letters, so one range test serves both.
      const __m128i k = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
      const __m128i is_letter = _mm_cmpeq_epi8(_mm_min_epu8(k, _mm_set1_epi8(25)), k);
      if constexpr (kLowerCase) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                         _mm_add_epi8(v, _mm_and_si128(is_upper, _mm_set1_epi8(0x20))));
      }
      // Widened to 64 bits before the shift, since the last part moves up by 48.
      w |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(is_white))} << (16 * part);
      l |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(is_letter))} << (16 * part);
    }
#else
    for (unsigned i = 0; i < 64; ++i) {
      const auto c = static_cast<unsigned char>(data[group + i]);
      if (is_white_space(c)) w |= std::uint64_t{1} << i;
      if (is_letter(c)) l |= std::uint64_t{1} << i;
      if (kLowerCase) data[group + i] = static_cast<char>(to_lower(c));
    }
#endif
    white[group / 64] = w;
    letters[group / 64] = l;
  }
}

}  // namespace

void classify_block(char* data, std::size_t size, std::uint64_t* white, std::uint64_t* letters,
                    bool lower_case) {
  if (lower_case) {
    classify<true>(data, size, white, letters);
  } else {
    classify<false>(data, size, white, letters);
  }
}

void mark_split_bytes(const char* data, std::size_t size, std::uint64_t* white,
                      const unsigned char* split, std::size_t count) {
  const std::size_t padded = (size / 64 + 1) * 64;
  for (std::size_t group = 0; group < padded; group += 64) {
    std::uint64_t w = 0;
#if defined(__SSE2__)
    for (unsigned part = 0; part < 4; ++part) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + group + 16 * part));
      __m128i hit = _mm_setzero_si128();
      for (std::size_t k = 0; k < count; ++k) {
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(split[k]))));
      }
      w |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(hit))} << (16 * part);
    }
#else
    for (unsigned i = 0; i < 64; ++i) {
      const auto c = static_cast<unsigned char>(data[group + i]);
      for (std::size_t k = 0; k < count; ++k) {
        if (c == split[k]) w |= std::uint64_t{1} << i;
      }
    }
#endif
    // ORed in, so the white space already marked stays marked.
    white[group / 64] |= w;
  }
}

}  // namespace page_text
