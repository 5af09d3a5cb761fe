#include "unicode_chars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unicode_rules.h"

namespace {

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Neighbours that stable characters meet in text: Latin, Greek, Cyrillic
// and Thai letters; Hangul, whose jamo and syllables compose by rule; and
// vowel signs of Bengali, Oriya, Tamil, Kannada, Malayalam, Sinhala and
// Balinese that compose with a following vowel sign of combining class 0.
const std::vector<std::string> kNeighbours = {"a",
                                              "\xCE\xB1",
                                              "\xD1\x8F",
                                              "\xE0\xB8\x81",
                                              "\xE1\x84\x80",
                                              "\xEA\xB0\x80",
                                              "\xE0\xA7\x87",
                                              "\xE0\xAD\x87",
                                              "\xE0\xAF\x86",
                                              "\xE0\xB3\x86",
                                              "\xE0\xB5\x86",
                                              "\xE0\xB7\x99",
                                              "\xE1\xAC\x85"};

// Every character of the Basic Multilingual Plane against utf8proc itself:
// its class; a stable one is its own normal form, also beside itself and
// beside the neighbours; a letter with a replacement normalises as that
// replacement does, alone, among neighbours and before a combining mark,
// so that writing the replacement over it changes no token.
TEST(UnicodeChars, EntriesAgreeWithTheNormalisation) {
  std::size_t stable = 0;
  std::size_t replaced = 0;
  for (char32_t c = 0x80; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const page_text::char_entry e = page_text::bmp_char_entry(c);
    ASSERT_EQ(e & page_text::kCharClassBits,
              static_cast<page_text::char_entry>(page_text::unicode_char_class(c)))
        << std::hex << static_cast<unsigned>(c);
    const std::string s = utf8(c);
    std::string as_written = s;
    if ((e & page_text::kCharReplaced) != 0) {
      ++replaced;
      for (std::size_t i = 0; i < s.size(); ++i) {
        as_written[i] = static_cast<char>(e >> (8 * (i + 1)));
      }
      const page_text::utf8_char r = page_text::decode_utf8(
          reinterpret_cast<const unsigned char*>(as_written.data()), as_written.size());
      ASSERT_TRUE(r.valid && r.length == s.size()) << std::hex << static_cast<unsigned>(c);
      ASSERT_EQ(page_text::unicode_char_class(r.code), page_text::char_class::letter);
      ASSERT_EQ(page_text::normalise_text(s), as_written) << std::hex << static_cast<unsigned>(c);
      ASSERT_EQ(page_text::normalise_text(s + "\xCC\x81"),
                page_text::normalise_text(as_written + "\xCC\x81"))
          << std::hex << static_cast<unsigned>(c);
      for (const std::string& n : kNeighbours) {
        ASSERT_EQ(page_text::normalise_text(n + s + n),
                  page_text::normalise_text(n + as_written + n))
            << std::hex << static_cast<unsigned>(c);
      }
    }
    if ((e & page_text::kCharStable) != 0) {
      ++stable;
      ASSERT_EQ(page_text::normalise_text(as_written), as_written)
          << std::hex << static_cast<unsigned>(c);
      ASSERT_EQ(page_text::normalise_text(as_written + as_written), as_written + as_written)
          << std::hex << static_cast<unsigned>(c);
      for (const std::string& n : kNeighbours) {
        ASSERT_EQ(page_text::normalise_text(n + as_written + n), n + as_written + n)
            << std::hex << static_cast<unsigned>(c);
      }
    }
  }
  // Most letters are stable; many capitals have a replacement.
  EXPECT_GT(stable, 40000u);
  EXPECT_GT(replaced, 500u);
}

}  // namespace
