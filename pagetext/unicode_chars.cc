#include "unicode_chars.h"

#include <algorithm>
#include <array>
#include <vector>

#include "token_normalisation.h"
#include "unicode_rules.h"

namespace page_text {

namespace detail {
std::atomic<char_entry> bmp_char_entries[0x10000];
}  // namespace detail

namespace {

using code_buffer = std::array<utf8proc_int32_t, 32>;

// The code points of `code`'s full decomposition under the normalisation
// of unicode_rules.cc, sorted into canonical order, as utf8proc_map sees
// them before it composes; nothing when there are more than fit.
std::size_t decomposed(char32_t code, code_buffer& out) {
  utf8proc_uint8_t bytes[4];
  const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(code), bytes);
  const utf8proc_ssize_t got = utf8proc_decompose(
      bytes, n, out.data(), static_cast<utf8proc_ssize_t>(out.size()), kTokenNormalisation);
  return got >= 0 && static_cast<std::size_t>(got) <= out.size() ? static_cast<std::size_t>(got)
                                                                 : 0;
}

// The code points that can be the second of a pair that utf8proc
// composes: every code point but the first of a canonical decomposition,
// and the Hangul vowel and final jamo, which utf8proc composes by rule.
const std::vector<bool>& composing_seconds() {
  static const std::vector<bool> seconds = [] {
    std::vector<bool> s(0x110000);
    for (utf8proc_int32_t c = 0; c < 0x110000; ++c) {
      const utf8proc_property_t* p = utf8proc_get_property(c);
      if (p->boundclass == UTF8PROC_BOUNDCLASS_V || p->boundclass == UTF8PROC_BOUNDCLASS_T) {
        s[static_cast<std::size_t>(c)] = true;
      }
      if (p->decomp_seqindex == UINT16_MAX || p->decomp_type != 0) continue;
      utf8proc_int32_t parts[8];
      int boundclass = 0;
      const utf8proc_ssize_t n =
          utf8proc_decompose_char(c, parts, 8, UTF8PROC_DECOMPOSE, &boundclass);
      for (utf8proc_ssize_t i = 1; i < n && i < 8; ++i) {
        s[static_cast<std::size_t>(parts[i])] = true;
      }
    }
    return s;
  }();
  return seconds;
}

// True when a token of such characters alone leaves each as it is: see
// the file comment of unicode_chars.h.
bool is_stable(char32_t code, const code_buffer& parts, std::size_t count,
               const code_buffer& normal, std::size_t normal_count) {
  if (normal_count != 1 || static_cast<char32_t>(normal[0]) != code || count == 0) return false;
  const utf8proc_int32_t first = parts[0];
  return utf8proc_get_property(first)->combining_class == 0 &&
         !composing_seconds()[static_cast<std::size_t>(first)];
}

unsigned utf8_length(char32_t code) {
  return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

}  // namespace

char_class unicode_char_class(char32_t code) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(code))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
      return char_class::letter;
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
      return char_class::mark;
    // White_Space is the separators (Zs, Zl, Zp) and five control
    // characters besides.
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return char_class::white;
    default:
      break;
  }
  return (code >= 0x09 && code <= 0x0D) || code == 0x85 ? char_class::white : char_class::other;
}

bool is_unicode_capital(char32_t code) {
  const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(code));
  return category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LT;
}

char_entry detail::fill_bmp_char_entry(char32_t code) {
  const auto cls = static_cast<char_entry>(unicode_char_class(code));
  char_entry entry = cls | kCharKnown;
  if (code < 0xD800 || code > 0xDFFF) {
    code_buffer parts;
    const std::size_t count = decomposed(code, parts);
    code_buffer normal = parts;
    std::size_t normal_count = 0;
    if (count > 0) {
      normal_count = static_cast<std::size_t>(utf8proc_normalize_utf32(
          normal.data(), static_cast<utf8proc_ssize_t>(count), kTokenNormalisation));
    }
    if (is_stable(code, parts, count, normal, normal_count)) {
      entry |= kCharStable;
    } else if (normal_count == 1 && cls == static_cast<char_entry>(char_class::letter)) {
      const auto other = static_cast<char32_t>(normal[0]);
      code_buffer other_parts;
      const std::size_t other_count = other < 0x10000 ? decomposed(other, other_parts) : 0;
      if (other != code && utf8_length(other) == utf8_length(code) &&
          unicode_char_class(other) == char_class::letter && other_count == count &&
          std::equal(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(count),
                     other_parts.begin())) {
        utf8proc_uint8_t bytes[4];
        const utf8proc_ssize_t n =
            utf8proc_encode_char(static_cast<utf8proc_int32_t>(other), bytes);
        entry |= kCharReplaced;
        for (utf8proc_ssize_t i = 0; i < n; ++i) {
          entry |= static_cast<char_entry>(bytes[i]) << (8 * (i + 1));
        }
        code_buffer other_normal = other_parts;
        const auto other_normal_count = static_cast<std::size_t>(utf8proc_normalize_utf32(
            other_normal.data(), static_cast<utf8proc_ssize_t>(other_count), kTokenNormalisation));
        if (is_stable(other, other_parts, other_count, other_normal, other_normal_count)) {
          entry |= kCharStable;
        }
      }
    }
  }
  bmp_char_entries[code].store(entry, std::memory_order_relaxed);
  return entry;
}

}  // namespace page_text
