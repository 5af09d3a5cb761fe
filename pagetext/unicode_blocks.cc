// classify_unicode_block: the classes of a block under the Unicode rules.
#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "page_text.h"
#include "unicode_chars.h"
#include "unicode_rules.h"

namespace page_text {

namespace {

constexpr char_entry kWhiteChar = static_cast<char_entry>(char_class::white);
constexpr char_entry kLetterChar = static_cast<char_entry>(char_class::letter);
constexpr char_entry kMarkChar = static_cast<char_entry>(char_class::mark);

inline void set_bit(std::uint64_t* bits, std::size_t i) {
  bits[i >> 6] |= std::uint64_t{1} << (i & 63);
}

// Sets the `length` bits from bit `i` on.
inline void set_bits(std::uint64_t* bits, std::size_t i, unsigned length) {
  const std::uint64_t run = (std::uint64_t{1} << length) - 1;
  const unsigned offset = static_cast<unsigned>(i & 63);
  bits[i >> 6] |= run << offset;
  if (offset + length > 64) bits[(i >> 6) + 1] |= run >> (64 - offset);
}

inline bool bit_at(const std::uint64_t* bits, std::size_t i) {
  return ((bits[i >> 6] >> (i & 63)) & 1) != 0;
}

// Which of the 64 bytes of a group are of 0x80 or more, continuation
// bytes (10xxxxxx), and lead bytes of two-byte (C2..DF) and three-byte
// (E0..EF) sequences.
struct group_bytes {
  std::uint64_t high = 0;
  std::uint64_t continuation = 0;
  std::uint64_t lead2 = 0;
  std::uint64_t lead3 = 0;
};

// One bit for each of the 64 bytes at `p` that is 0x80 or more.
inline std::uint64_t high_bytes(const unsigned char* p) {
  std::uint64_t mask = 0;
#if defined(__SSE2__)
  for (unsigned part = 0; part < 4; ++part) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    mask |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(v))} << (16 * part);
  }
#else
  for (unsigned i = 0; i < 64; ++i) mask |= std::uint64_t{p[i] >> 7} << i;
#endif
  return mask;
}

// The bytes of the group at `p`, whose high bytes are `high`.
inline group_bytes bytes_of_group(const unsigned char* p, std::uint64_t high) {
  group_bytes g;
  g.high = high;
#if defined(__SSE2__)
  auto bits = [](__m128i m, unsigned part) {
    return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(m))} << (16 * part);
  };
  for (unsigned part = 0; part < 4; ++part) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    g.continuation |= bits(_mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xC0))),
                                          _mm_set1_epi8(static_cast<char>(0x80))),
                           part);
    // As signed bytes, C2..DF are -62..-33 and E0..EF are -32..-17.
    g.lead2 |= bits(
        _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-63)), _mm_cmpgt_epi8(_mm_set1_epi8(-32), v)),
        part);
    g.lead3 |= bits(
        _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-33)), _mm_cmpgt_epi8(_mm_set1_epi8(-16), v)),
        part);
  }
#else
  for (unsigned i = 0; i < 64; ++i) {
    const unsigned char b = p[i];
    g.continuation |= std::uint64_t{(b & 0xC0u) == 0x80} << i;
    g.lead2 |= std::uint64_t{b >= 0xC2 && b <= 0xDF} << i;
    g.lead3 |= std::uint64_t{b >= 0xE0 && b <= 0xEF} << i;
  }
#endif
  return g;
}

// The block's bitmaps and what the decoding of its characters keeps
// between groups.
struct unicode_block {
  unsigned char* bytes;
  std::size_t size;
  std::uint64_t* white;
  std::uint64_t* letters;
  std::uint64_t* unstable;
  const unicode_split_chars& split;
  bool letter_before;  // of the byte before the block
  bool keep_case;      // letters are never written over with their replacement
};

// True when the byte before position `i` is a letter or a mark that
// belongs to one.
inline bool letter_before_byte(const unicode_block& b, std::size_t i) {
  return i > 0 ? bit_at(b.letters, i - 1) : b.letter_before;
}

// Classifies the characters that begin in the group at `base`, from its
// byte `from` on, one at a time; returns where the next group's
// characters begin.
std::size_t classify_group(unicode_block& b, std::size_t base, std::size_t from,
                           std::uint64_t high) {
  const bool split_others = !b.split.others.empty();
  unsigned char* const bytes = b.bytes;
  const std::size_t end = std::min(base + 64, b.size);
  std::size_t p = from;
  while (p < end) {
    // The ASCII bytes are classified by classify_block: go to the next
    // byte of 0x80 or more.
    const std::uint64_t ahead = high & (~std::uint64_t{0} << (p - base));
    if (ahead == 0) break;
    p = base + static_cast<std::size_t>(__builtin_ctzll(ahead));
    if (p >= end) break;
    const utf8_char c = decode_utf8(bytes + p, b.size - p);
    const std::size_t last = p + c.length - 1;
    if (!c.valid) {
      // Normalising makes it U+FFFD.
      set_bit(b.unstable, p);
      if (b.split.invalid_bytes[bytes[p]]) set_bit(b.white, p);
    } else if (split_others &&
               std::binary_search(b.split.others.begin(), b.split.others.end(), c.code)) {
      set_bit(b.white, last);
    } else {
      const char_entry e = c.code < 0x10000 ? bmp_char_entry(c.code)
                                            : static_cast<char_entry>(unicode_char_class(c.code));
      if ((e & kCharStable) == 0) set_bit(b.unstable, p);
      switch (e & kCharClassBits) {
        case kWhiteChar:
          set_bit(b.white, last);
          break;
        case kMarkChar:
          if (letter_before_byte(b, p)) set_bits(b.letters, p, c.length);
          break;
        case kLetterChar:
          set_bits(b.letters, p, c.length);
          if ((e & kCharReplaced) != 0) {
            // What is stable is the replacement: a letter kept is not.
            if (b.keep_case) {
              set_bit(b.unstable, p);
              break;
            }
            for (unsigned i = 0; i < c.length; ++i) {
              bytes[p + i] = static_cast<unsigned char>(e >> (8 * (i + 1)));
            }
          }
          break;
        default:
          break;
      }
    }
    p += c.length;
  }
  return std::max(p, end);
}

// The bits that classify_plain_group sets in a group and the next, and
// the first byte after the group's last character.
struct group_masks {
  std::uint64_t letters = 0;
  std::uint64_t letters_next = 0;
  std::uint64_t white = 0;
  std::uint64_t white_next = 0;
  std::uint64_t unstable = 0;
  unsigned next = 64;
};

// Decodes the characters that begin at the bits of `leads` in the group at
// `base`, those at the bits of `lead3` of three bytes (none unless
// kThreeBytes), the others of two; false at an overlong form or a
// surrogate.
// The letter bits of the characters that begin at the bits of `leads`,
// those at the bits of `lead3` of three bytes, the others of two: in the
// group, and in the next.
inline std::uint64_t letter_runs(std::uint64_t leads, std::uint64_t lead3) {
  const std::uint64_t three = leads & lead3;
  const std::uint64_t two = leads & ~lead3;
  return two | (two << 1) | three | (three << 1) | (three << 2);
}

inline std::uint64_t letter_runs_next(std::uint64_t leads, std::uint64_t lead3) {
  const std::uint64_t three = leads & lead3;
  return ((leads & ~lead3) >> 63) | (three >> 62) | (three >> 63);
}

template <bool kThreeBytes>
bool decode_plain_group(unicode_block& b, std::size_t base, std::uint64_t leads,
                        std::uint64_t lead3, group_masks& m) {
  unsigned char* const bytes = b.bytes + base;
  // The leads of stable letters that stay as they are, as most are: their
  // letter bits are set together at the end.
  std::uint64_t plain = leads;
  for (std::uint64_t rest = leads; rest != 0; rest &= rest - 1) {
    const auto i = static_cast<unsigned>(__builtin_ctzll(rest));
    const unsigned char* q = bytes + i;
    char32_t code = ((q[0] & 0x1Fu) << 6) | (q[1] & 0x3Fu);
    unsigned length = 2;
    if constexpr (kThreeBytes) {
      if (((lead3 >> i) & 1) != 0) {
        // An overlong form or a surrogate: each of its bytes is invalid.
        if (q[0] == 0xE0 ? q[1] < 0xA0 : q[0] == 0xED && q[1] > 0x9F) return false;
        code = ((q[0] & 0x0Fu) << 12) | ((q[1] & 0x3Fu) << 6) | (q[2] & 0x3Fu);
        length = 3;
      }
    }
    const char_entry e = bmp_char_entry(code);
    if ((e & (kCharClassBits | kCharStable | kCharReplaced)) == (kLetterChar | kCharStable)) {
      continue;
    }
    plain &= ~(std::uint64_t{1} << i);
    const std::uint64_t run = (std::uint64_t{1} << length) - 1;
    m.unstable |= std::uint64_t{(e & kCharStable) == 0} << i;
    switch (e & kCharClassBits) {
      case kWhiteChar:
        // On the last byte, which may be in the next group.
        if (i + length - 1 < 64) {
          m.white |= std::uint64_t{1} << (i + length - 1);
        } else {
          m.white_next |= std::uint64_t{1} << (i + length - 65);
        }
        break;
      case kMarkChar: {
        const std::uint64_t earlier = plain & ((std::uint64_t{1} << i) - 1);
        const std::uint64_t so_far = b.letters[base >> 6] | m.letters | letter_runs(earlier, lead3);
        const bool before = i > 0 ? ((so_far >> (i - 1)) & 1) != 0 : letter_before_byte(b, base);
        if (!before) break;
        m.letters |= run << i;
        if (i + length > 64) m.letters_next |= run >> (64 - i);
        break;
      }
      case kLetterChar:
        m.letters |= run << i;
        if (i + length > 64) m.letters_next |= run >> (64 - i);
        if ((e & kCharReplaced) != 0) {
          if (b.keep_case) {
            m.unstable |= std::uint64_t{1} << i;
            break;
          }
          for (unsigned k = 0; k < length; ++k) {
            bytes[i + k] = static_cast<unsigned char>(e >> (8 * (k + 1)));
          }
        }
        break;
      default:
        break;
    }
  }
  m.letters |= letter_runs(plain, lead3);
  m.letters_next |= letter_runs_next(plain, lead3);
  if (leads != 0) {
    const auto last = static_cast<unsigned>(63 - __builtin_clzll(leads));
    m.next = last + (((lead3 >> last) & 1) != 0 ? 3 : 2);
  }
  return true;
}

// classify_group for a group whose characters from byte `from` on are all
// ASCII or valid sequences of two or three bytes (as for the letters of
// nearly every script), none of them a character of --split-at: the masks
// of the whole group are made in registers and stored once. Returns 0, and
// leaves the bitmaps as they were, when the group is not of that kind;
// letters it wrote over with their replacement stay replaced, which is
// the same as what classify_group does, since a replacement has none.
std::size_t classify_plain_group(unicode_block& b, std::size_t base, std::size_t from,
                                 const group_bytes& g) {
  const unsigned skip = static_cast<unsigned>(from - base);  // bytes of the last group's character
  const std::uint64_t mask = ~std::uint64_t{0} << skip;
  const std::uint64_t lead2 = g.lead2 & mask;
  const std::uint64_t lead3 = g.lead3 & mask;
  const std::uint64_t leads = lead2 | lead3;
  // Every byte of 0x80 or more leads a sequence or continues one, and every
  // lead is followed by its continuation bytes, also those in the next group.
  if ((g.high & mask) != (leads | (g.continuation & mask))) return 0;
  if ((g.continuation & mask) != (((lead2 | lead3) << 1) | (lead3 << 2))) return 0;
  unsigned char* const bytes = b.bytes + base;
  auto continues = [bytes](unsigned i) { return (bytes[i] & 0xC0u) == 0x80; };
  if ((lead2 >> 63) != 0 && !continues(64)) return 0;
  if ((lead3 >> 62) != 0) {
    if ((lead3 >> 63) != 0 ? !(continues(64) && continues(65)) : !continues(64)) return 0;
  }
  const std::size_t group = base >> 6;
  group_masks masks;
  const bool decoded = lead3 == 0 ? decode_plain_group<false>(b, base, leads, 0, masks)
                                  : decode_plain_group<true>(b, base, leads, lead3, masks);
  if (!decoded) return 0;
  b.letters[group] |= masks.letters;
  b.letters[group + 1] |= masks.letters_next;
  b.white[group] |= masks.white;
  b.white[group + 1] |= masks.white_next;
  b.unstable[group] |= masks.unstable;
  return base + std::max(masks.next, 64u);
}

}  // namespace

bool classify_unicode_block(char* data, std::size_t size, std::uint64_t* white,
                            std::uint64_t* letters, std::uint64_t* unstable,
                            const unicode_split_chars& split, bool& letter_before, bool keep_case) {
  classify_block(data, size, white, letters, !keep_case);
  if (!split.ascii.empty()) {
    mark_split_bytes(data, size, white, split.ascii.data(), split.ascii.size());
  }
  unicode_block b{reinterpret_cast<unsigned char*>(data),
                  size,
                  white,
                  letters,
                  unstable,
                  split,
                  letter_before,
                  keep_case};
  const bool split_others = !split.others.empty();
  bool any_high = false;
  std::size_t pos = 0;  // the first byte not decoded yet
  for (std::size_t base = 0; base < size; base += 64) {
    // The padding after the data is blanks, so a whole group can be read,
    // and a sequence that the data cuts short meets a blank, not a
    // continuation byte.
    const std::uint64_t high = high_bytes(b.bytes + base);
    unstable[base >> 6] = 0;
    if (high == 0) continue;
    any_high = true;
    const group_bytes g = bytes_of_group(b.bytes + base, high);
    const std::size_t from = pos > base ? pos : base;
    std::size_t next = split_others ? 0 : classify_plain_group(b, base, from, g);
    if (next == 0) next = classify_group(b, base, from, g.high);
    pos = next;
  }
  if (size > 0) letter_before = bit_at(letters, size - 1);
  return any_high;
}

}  // namespace page_text
