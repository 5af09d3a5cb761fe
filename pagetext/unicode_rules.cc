#include "unicode_rules.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "page_text.h"

namespace page_text {

namespace {

constexpr auto kNormalisation =
    static_cast<utf8proc_option_t>(UTF8PROC_COMPOSE | UTF8PROC_COMPAT | UTF8PROC_CASEFOLD |
                                   UTF8PROC_IGNORE | UTF8PROC_LUMP | UTF8PROC_STABLE);

// Bytes kept after every normalised form, so that a token's heads can be
// loaded whole, as after the tokens of a scanned block.
constexpr std::size_t kFormPadding = 16;

// The distinct tokens whose forms are kept at once; past that the
// normaliser starts again, so that its memory stays bounded.
constexpr std::uint32_t kMaxKeptForms = std::uint32_t{1} << 18;

enum : unsigned char { kOtherChar = 0, kWhiteChar = 1, kLetterChar = 2, kMarkChar = 3 };

unsigned char class_of_code(char32_t c) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
      return kLetterChar;
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
      return kMarkChar;
    // White_Space is the separators (Zs, Zl, Zp) and five control
    // characters besides.
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return kWhiteChar;
    default:
      break;
  }
  return (c >= 0x09 && c <= 0x0D) || c == 0x85 ? kWhiteChar : kOtherChar;
}

// The classes of the Basic Multilingual Plane, taken from utf8proc once, so
// that the characters of nearly every text cost one load each.
const unsigned char* bmp_classes() {
  static const std::unique_ptr<unsigned char[]> table = [] {
    auto t = std::make_unique<unsigned char[]>(0x10000);
    for (char32_t c = 0; c < 0x10000; ++c) t[c] = class_of_code(c);
    return t;
  }();
  return table.get();
}

inline unsigned char class_of(char32_t c, const unsigned char* bmp) {
  return c < 0x10000 ? bmp[c] : class_of_code(c);
}

inline void set_bit(std::uint64_t* bits, std::size_t i) {
  bits[i >> 6] |= std::uint64_t{1} << (i & 63);
}

inline bool bit_at(const std::uint64_t* bits, std::size_t i) {
  return ((bits[i >> 6] >> (i & 63)) & 1) != 0;
}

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

void append_utf8(std::string& out, char32_t c) {
  utf8proc_uint8_t bytes[4];
  const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), bytes);
  out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}

// `text` with every byte that begins no valid UTF-8 sequence replaced by
// U+FFFD.
std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    const utf8_char c = decode_utf8(p + i, text.size() - i);
    if (c.valid) {
      out.append(text.data() + i, c.length);
    } else {
      append_utf8(out, kReplacementCharacter);
    }
    i += c.length;
  }
  return out;
}

// utf8proc's normalisation of valid UTF-8.
std::string normalised(const std::string& valid) {
  utf8proc_uint8_t* result = nullptr;
  const utf8proc_ssize_t n =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(valid.data()),
                   static_cast<utf8proc_ssize_t>(valid.size()), &result, kNormalisation);
  if (n < 0) return valid;  // only when memory runs out: the text as it is
  std::string out(reinterpret_cast<const char*>(result), static_cast<std::size_t>(n));
  std::free(result);
  return out;
}

// The part of `text` from its first letter to its last (a mark that
// belongs to a letter counts), bytes as they are.
std::string_view letters_span(std::string_view text) {
  const unsigned char* bmp = bmp_classes();
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t first = text.size();
  std::size_t end = 0;
  bool letter_before = false;
  for (std::size_t i = 0; i < text.size();) {
    const utf8_char c = decode_utf8(p + i, text.size() - i);
    bool letter = false;
    if (c.valid) {
      const unsigned char k = class_of(c.code, bmp);
      letter = k == kLetterChar || (k == kMarkChar && letter_before);
    }
    if (letter) {
      if (first == text.size()) first = i;
      end = i + c.length;
    }
    letter_before = letter;
    i += c.length;
  }
  if (first == text.size()) return {};
  return text.substr(first, end - first);
}

}  // namespace

char_class unicode_char_class(char32_t code) {
  return static_cast<char_class>(class_of(code, bmp_classes()));
}

std::size_t incomplete_tail(const char* data, std::size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  for (std::size_t k = 1; k <= 3 && k <= n; ++k) {
    const unsigned char b = p[n - k];
    if (b < 0x80) return 0;
    if (b < 0xC0) continue;  // a continuation byte: look further back
    // A lead byte: held back when the sequence it begins is longer than
    // what is there and valid so far.
    unsigned char bytes[4] = {0x80, 0x80, 0x80, 0x80};
    for (std::size_t i = 0; i < k; ++i) bytes[i] = p[n - k + i];
    const utf8_char c = decode_utf8(bytes, 4);
    return c.valid && c.length > k ? k : 0;
  }
  return 0;
}

unicode_split_chars read_unicode_split_chars(std::string_view chars) {
  unicode_split_chars split;
  const auto* p = reinterpret_cast<const unsigned char*>(chars.data());
  for (std::size_t i = 0; i < chars.size();) {
    const utf8_char c = decode_utf8(p + i, chars.size() - i);
    if (!c.valid) {
      split.invalid_bytes[p[i]] = true;
    } else if (c.code < 0x80) {
      split.ascii.push_back(static_cast<unsigned char>(c.code));
    } else {
      split.others.push_back(c.code);
    }
    i += c.length;
  }
  std::sort(split.ascii.begin(), split.ascii.end());
  split.ascii.erase(std::unique(split.ascii.begin(), split.ascii.end()), split.ascii.end());
  std::sort(split.others.begin(), split.others.end());
  split.others.erase(std::unique(split.others.begin(), split.others.end()), split.others.end());
  return split;
}

bool holds_unicode_letter(std::string_view chars) {
  const unsigned char* bmp = bmp_classes();
  const auto* p = reinterpret_cast<const unsigned char*>(chars.data());
  for (std::size_t i = 0; i < chars.size();) {
    const utf8_char c = decode_utf8(p + i, chars.size() - i);
    if (c.valid && class_of(c.code, bmp) == kLetterChar) return true;
    i += c.length;
  }
  return false;
}

bool classify_unicode_block(char* data, std::size_t size, std::uint64_t* white,
                            std::uint64_t* letters, const unicode_split_chars& split,
                            bool& letter_before) {
  classify_block(data, size, white, letters);
  if (!split.ascii.empty()) {
    mark_split_bytes(data, size, white, split.ascii.data(), split.ascii.size());
  }
  const unsigned char* bmp = bmp_classes();
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  const bool split_others = !split.others.empty();
  bool any_high = false;
  std::size_t pos = 0;  // the first byte not decoded yet
  for (std::size_t base = 0; base < size; base += 64) {
    // The padding after the data is blanks, so a whole group can be read.
    const std::uint64_t high = high_bytes(bytes + base);
    if (high == 0) continue;
    any_high = true;
    std::size_t p = pos > base ? pos : base;
    const std::size_t end = std::min(base + 64, size);
    while (p < end) {
      // The ASCII bytes are classified by classify_block: go to the next
      // byte of 0x80 or more.
      const std::uint64_t ahead = high & (~std::uint64_t{0} << (p - base));
      if (ahead == 0) break;
      p = base + static_cast<std::size_t>(__builtin_ctzll(ahead));
      if (p >= end) break;
      const unsigned char b = bytes[p];
      char32_t code;
      unsigned length;
      bool valid = true;
      if (b >= 0xC2 && b <= 0xDF && p + 1 < size && (bytes[p + 1] & 0xC0u) == 0x80) {
        // Two bytes, as for every Latin, Greek and Cyrillic letter.
        code = ((b & 0x1Fu) << 6) | (bytes[p + 1] & 0x3Fu);
        length = 2;
      } else {
        const utf8_char c = decode_utf8(bytes + p, size - p);
        code = c.code;
        length = c.length;
        valid = c.valid;
      }
      const std::size_t last = p + length - 1;
      if (!valid) {
        if (split.invalid_bytes[b]) set_bit(white, p);
      } else if (split_others &&
                 std::binary_search(split.others.begin(), split.others.end(), code)) {
        set_bit(white, last);
      } else {
        switch (class_of(code, bmp)) {
          case kWhiteChar:
            set_bit(white, last);
            break;
          case kMarkChar:
            if (!(p > 0 ? bit_at(letters, p - 1) : letter_before)) break;
            [[fallthrough]];
          case kLetterChar:
            for (std::size_t i = p; i <= last; ++i) set_bit(letters, i);
            break;
          default:
            break;
        }
      }
      p += length;
    }
    pos = p > pos ? p : pos;
  }
  if (size > 0) letter_before = bit_at(letters, size - 1);
  return any_high;
}

std::string_view unicode_word_token(char* raw, std::size_t size) {
  const std::string_view token = letters_span(std::string_view(raw, size));
  if (token.empty()) return {};
  char* const first = raw + (token.data() - raw);
  for (std::size_t i = 0; i < token.size(); ++i) {
    first[i] = static_cast<char>(to_lower(static_cast<unsigned char>(first[i])));
  }
  return {first, token.size()};
}

normalised_token normalise_token(token_normaliser& normaliser, std::string_view token) {
  if (word_count(normaliser.seen) >= kMaxKeptForms) normaliser = token_normaliser{};
  const word_id before = word_count(normaliser.seen);
  const word_id id = intern_word(normaliser.seen, token);
  if (id == before) {
    const std::string form = normalised(valid_utf8(token));
    const std::string_view trimmed = letters_span(form);
    normaliser.forms_by_id.push_back(
        {normaliser.forms.size(), trimmed.size(), count_characters(trimmed)});
    normaliser.forms.append(trimmed);
    normaliser.forms.append(kFormPadding, ' ');
  }
  const token_normaliser::form& f = normaliser.forms_by_id[id];
  return {std::string_view(normaliser.forms).substr(f.offset, f.size), f.characters};
}

std::string normalise_text(std::string_view text) { return normalised(valid_utf8(text)); }

bool is_normalised_utf8(std::string_view text) {
  return valid_utf8(text) == text && normalise_text(text) == text;
}

std::size_t count_characters(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0u) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace page_text
