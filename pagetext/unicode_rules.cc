#include "unicode_rules.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "page_text.h"
#include "token_normalisation.h"

namespace page_text {

namespace {

// Bytes kept after every normalised form, so that a token's heads can be
// loaded whole, as after the tokens of a scanned block.
constexpr std::size_t kFormPadding = 16;

// The distinct tokens whose forms are kept at once; past that the
// normaliser starts again, so that its memory stays bounded.
constexpr std::uint32_t kMaxKeptForms = std::uint32_t{1} << 18;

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

bool is_unicode_white(char32_t code) { return unicode_char_class(code) == char_class::white; }

// Valid UTF-8 `valid` with every character that is no white space but
// whose compatibility decomposition holds some replaced by that
// decomposition without it. Such are the spacing forms of combining marks
// (U+00A8 is a blank and U+0308, U+02DB a blank and U+0328): a PDF may
// write them inside a word, whose normal form must not gain white space.
// The marks stay, and compose as the normalisation composes them.
std::string without_spacing_forms(const std::string& valid) {
  if (is_ascii(valid.data(), valid.size())) return valid;
  const auto* p = reinterpret_cast<const unsigned char*>(valid.data());
  std::string out;
  out.reserve(valid.size());
  constexpr utf8proc_ssize_t kMaxParts = 32;
  for (std::size_t i = 0; i < valid.size();) {
    const utf8_char c = decode_utf8(p + i, valid.size() - i);
    const std::size_t start = i;
    i += c.length;
    const auto code = static_cast<utf8proc_int32_t>(c.code);
    if (c.code < 0x80 || utf8proc_get_property(code)->decomp_seqindex == UINT16_MAX ||
        is_unicode_white(c.code)) {
      out.append(valid, start, c.length);
      continue;
    }
    utf8proc_int32_t parts[kMaxParts];
    int boundclass = 0;
    const utf8proc_ssize_t n = utf8proc_decompose_char(
        code, parts, kMaxParts,
        static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT), &boundclass);
    bool white = false;
    for (utf8proc_ssize_t k = 0; k < n && n <= kMaxParts; ++k) {
      white = white || is_unicode_white(static_cast<char32_t>(parts[k]));
    }
    if (!white) {
      out.append(valid, start, c.length);
      continue;
    }
    for (utf8proc_ssize_t k = 0; k < n; ++k) {
      if (!is_unicode_white(static_cast<char32_t>(parts[k]))) {
        append_utf8(out, static_cast<char32_t>(parts[k]));
      }
    }
  }
  return out;
}

// utf8proc's normalisation of valid UTF-8 (by `options`), in which no
// character but white space gives white space.
std::string normalised(const std::string& text, utf8proc_option_t options = kTokenNormalisation) {
  const std::string valid = without_spacing_forms(text);
  utf8proc_uint8_t* result = nullptr;
  const utf8proc_ssize_t n =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(valid.data()),
                   static_cast<utf8proc_ssize_t>(valid.size()), &result, options);
  if (n < 0) return valid;  // only when memory runs out: the text as it is
  std::string out(reinterpret_cast<const char*>(result), static_cast<std::size_t>(n));
  std::free(result);
  return out;
}

// The part of `text` from its first letter to its last (a mark that
// belongs to a letter counts), bytes as they are.
std::string_view letters_span(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t first = text.size();
  std::size_t end = 0;
  bool letter_before = false;
  for (std::size_t i = 0; i < text.size();) {
    const utf8_char c = decode_utf8(p + i, text.size() - i);
    bool letter = false;
    if (c.valid) {
      const char_class k = unicode_char_class(c.code);
      letter = k == char_class::letter || (k == char_class::mark && letter_before);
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
  const auto* p = reinterpret_cast<const unsigned char*>(chars.data());
  for (std::size_t i = 0; i < chars.size();) {
    const utf8_char c = decode_utf8(p + i, chars.size() - i);
    if (c.valid && unicode_char_class(c.code) == char_class::letter) return true;
    i += c.length;
  }
  return false;
}

std::string_view unicode_word_token(char* raw, std::size_t size, bool keep_case) {
  const std::string_view token = letters_span(std::string_view(raw, size));
  if (token.empty()) return {};
  char* const first = raw + (token.data() - raw);
  if (keep_case) return {first, token.size()};
  for (std::size_t i = 0; i < token.size(); ++i) {
    first[i] = static_cast<char>(to_lower(static_cast<unsigned char>(first[i])));
  }
  return {first, token.size()};
}

namespace {

// The form of `token` under `options`, made once for each distinct token
// that `normaliser` keeps.
normalised_token kept_form(token_normaliser& normaliser, std::string_view token,
                           utf8proc_option_t options) {
  if (word_count(normaliser.seen) >= kMaxKeptForms) normaliser = token_normaliser{};
  const word_id before = word_count(normaliser.seen);
  const word_id id = intern_word(normaliser.seen, token);
  if (id == before) {
    const std::string form = normalised(valid_utf8(token), options);
    const std::string_view trimmed = letters_span(form);
    normaliser.forms_by_id.push_back(
        {normaliser.forms.size(), trimmed.size(), count_characters(trimmed)});
    normaliser.forms.append(trimmed);
    normaliser.forms.append(kFormPadding, ' ');
  }
  const token_normaliser::form& f = normaliser.forms_by_id[id];
  return {std::string_view(normaliser.forms).substr(f.offset, f.size), f.characters};
}

}  // namespace

normalised_token normalise_token(token_normaliser& normaliser, std::string_view token) {
  return kept_form(normaliser, token, kTokenNormalisation);
}

normalised_token spell_token(token_normaliser& spellings, std::string_view token) {
  return kept_form(spellings, token,
                   static_cast<utf8proc_option_t>(kTokenNormalisation & ~UTF8PROC_CASEFOLD));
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
