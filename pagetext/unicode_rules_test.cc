#include "unicode_rules.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "page_scan.h"
#include "test_input.h"
#include "word_rules.h"

namespace {

using Events = std::vector<std::string>;

// Records the tokens that the scanner reports, "|" for a formfeed, and
// checks the padding after every token.
template <bool kEvery, bool kCounted = false>
struct RecordingSink {
  static constexpr bool kEveryWord = kEvery;
  Events events;
  void on_word(std::string_view token) {
    events.emplace_back(token);
    if (!token.empty()) {
      const page_text::word_key padded = page_text::key_of_padded(token);
      EXPECT_EQ(padded.hash(), page_text::key_of(token).hash()) << token;
    }
  }
  void on_formfeed() { events.emplace_back("|"); }
};

template <>
struct RecordingSink<false, true> : RecordingSink<false, false> {
  static constexpr bool kCountedTokensOnly = true;
};

page_text::word_rules rules(bool unicode, std::string_view split = {}) {
  const std::optional<page_text::word_rules> made = page_text::make_word_rules(unicode, split);
  EXPECT_TRUE(made.has_value()) << split;
  return made.value_or(page_text::word_rules{});
}

// The events of `text` under `r`, the same at every block size and from a
// file as from memory (the scan fails the test otherwise).
template <bool kEvery, bool kCounted = false>
Events scan(const std::string& text, const page_text::word_rules& r) {
  RecordingSink<kEvery, kCounted> whole;
  page_text::scan_text(text, whole, r);
  for (const std::size_t block : {1u, 2u, 3u, 4u, 5u, 7u, 63u, 64u, 65u}) {
    const page_text::testing::test_input input(text);
    RecordingSink<kEvery, kCounted> sink;
    EXPECT_EQ(page_text::scan_page_text(input.fd(), sink, r, block), page_text::read_status::ok);
    EXPECT_EQ(sink.events, whole.events) << text << " block " << block;
  }
  return whole.events;
}

struct Case {
  std::string text;
  Events events;
};

// Letters of several scripts, precomposed and decomposed; case folding;
// compatibility forms; what normalisation removes or lumps.
TEST(UnicodeRules, TokensOfEveryScript) {
  const std::vector<Case> cases = {
      {"\xC3\x98"
       "ctave na\xC3\xAFve",
       {"\xC3\xB8"
        "ctave",
        "na\xC3\xAFve"}},
      {"nai\xCC\x88ve", {"na\xC3\xAFve"}},  // i + combining diaeresis composes
      {"Caf\xC3\xA9 CAF\xC3\x89", {"caf\xC3\xA9", "caf\xC3\xA9"}},
      {"STRASSE Stra\xC3\x9F"
       "e",
       {"strasse", "strasse"}},
      // Greek: capital sigma and final sigma both fold to σ.
      {"\xCE\x9B\xCE\x8C\xCE\x93\xCE\x9F\xCE\xA3 \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82",
       {"\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x83", "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x83"}},
      {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0,",
       {"\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"}},
      // Chinese: a run of letters without spaces is one word.
      {"\xE4\xB8\xAD\xE6\x96\x87\xE4\xBF\xA1\xE6\x81\xAF\xE3\x80\x82",
       {"\xE4\xB8\xAD\xE6\x96\x87\xE4\xBF\xA1\xE6\x81\xAF"}},
      {"\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9",
       {"\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9"}},
      // Devanagari: vowel signs and virama are marks that follow letters.
      {"\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80",
       {"\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80"}},
      // A mark that follows a letter belongs to it, so a word may end in one;
      // one that follows no letter is cut off.
      {"ab\xCC\xB8 \xCC\x81"
       "cd",
       {"ab\xCC\xB8", "cd"}},
      {"\xEF\xAC\x81le", {"file"}},                                  // ligature fi
      {"Silben\xC2\xADtrennung", {"silbentrennung"}},                // soft hyphen
      {"latex\xE2\x80\x99s latex's", {"latex's", "latex's"}},        // typographic apostrophe
      {"e\xE2\x80\x90mail", {"e-mail"}},                             // hyphen U+2010
      {"x86 3D \xD9\xA1\xD9\xA2\xD9\xA3 1999", {"x", "d", "", ""}},  // digits are no letters
      // Normalisation can leave a non-letter at an end: trimmed again.
      {"d\xCA\xBC \xC5\x89", {"d", "n"}},
  };
  for (const Case& c : cases) EXPECT_EQ(scan<true>(c.text, rules(true)), c.events) << c.text;
}

// A spacing form of a combining mark inside a word (a PDF may write «się»
// as «si», U+02DB and «e») normalises to its mark, never to a blank and the
// mark, so the word stays one; the mark composes as any other.
TEST(UnicodeRules, SpacingMarksPutNoWhiteSpaceIntoAWord) {
  const std::vector<Case> cases = {
      {"si\xCB\x9B"
       "e",
       {"s\xC4\xAF"
        "e"}},  // U+02DB ogonek
      {"a\xC2\xA8"
       "b",
       {"\xC3\xA4"
        "b"}},  // U+00A8 diaeresis
      {"e\xC2\xB4"
       "t",
       {"\xC3\xA9"
        "t"}},  // U+00B4 acute
      {"a\xCB\x98"
       "b",
       {"\xC4\x83"
        "b"}},  // U+02D8 breve
      {"Z\xCB\x99"
       "a",
       {"\xC5\xBC"
        "a"}},  // U+02D9 dot above
      {"a\xCB\x9A"
       "x",
       {"\xC3\xA5"
        "x"}},  // U+02DA ring above
      {"n\xCB\x9C"
       "o",
       {"\xC3\xB1"
        "o"}},  // U+02DC small tilde
      {"o\xCB\x9D"
       "d",
       {"\xC5\x91"
        "d"}},                                                         // U+02DD double acute
      {"\xCE\xB9\xCE\x85\xCE\xB1", {"\xCE\x90\xCE\xB1"}},              // U+0385 dialytika tonos
      {"\xD8\xA8\xEF\xB9\xB0\xD8\xA7", {"\xD8\xA8\xD9\x8B\xD8\xA7"}},  // U+FE70 fathatan
      {"\xE3\x81\x8B\xE3\x82\x9B\xE3\x81\x8B", {"\xE3\x81\x8C\xE3\x81\x8B"}},  // U+309B
      // At a word's end the mark follows no letter of the token: cut off.
      {"si\xCB\x9B abc", {"si", "abc"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scan<true>(c.text, rules(true)), c.events) << c.text;
    EXPECT_EQ(scan<false>(c.text, rules(true)), c.events) << c.text;
  }
  // Keyword lines alike; white space stays white space.
  EXPECT_EQ(page_text::normalise_text("Si\xCB\x9B"
                                      "e ma"),
            "s\xC4\xAF"
            "e ma");
  EXPECT_EQ(page_text::normalise_text("\xCB\x9B"), "\xCC\xA8");
  EXPECT_EQ(page_text::normalise_text("a\xC2\xA0"
                                      "b"),
            "a b");
  EXPECT_TRUE(
      page_text::is_normalised_utf8("s\xC4\xAF"
                                    "e"));
}

// Records each token with its spelling, as a sink that wants spellings
// gets them.
struct SpellingSink {
  static constexpr bool kEveryWord = true;
  static constexpr bool kWordCuts = true;
  static constexpr bool kOriginalCase = true;
  Events tokens;
  Events spellings;
  std::vector<bool> cuts;
  bool wants_spelling() const { return true; }
  void on_word(std::string_view token, page_text::word_cuts c) { on_word(token, c, token); }
  void on_word(std::string_view token, page_text::word_cuts c, std::string_view spelling) {
    tokens.emplace_back(token);
    spellings.emplace_back(spelling);
    cuts.push_back(c.before);
    cuts.push_back(c.after);
  }
  void on_formfeed() {
    tokens.emplace_back("|");
    spellings.emplace_back("|");
  }
};

// Does a sink that wants spellings get the tokens of every other sink, at
// every block size, each with the text's own capitals?
TEST(UnicodeRules, SpellingsBesideTheNormalisedTokens) {
  const std::string text =
      "LaTeX Stra\xC3\x9F"
      "e STRASSE \xC3\x84rger A\xCC\x88rger \xCE\xA3\xCE\x9F\xCE\xA6\xCE\x8A\xCE\x91 "
      "\xEF\xAC\x81rma X\xFFy (Caf\xC3\xA9),\n\fSi\xCB\x9B"
      "e \xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82\xC2\xA0x";
  const Events spelled = {"LaTeX",
                          "Stra\xC3\x9F"
                          "e",
                          "STRASSE",
                          "\xC3\x84rger",
                          "\xC3\x84rger",
                          "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x8A\xCE\x91",
                          "firma",
                          "X\xEF\xBF\xBDy",
                          "Caf\xC3\xA9",
                          "",
                          "|",
                          "S\xC4\xAF"
                          "e",
                          "\xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82",
                          "x"};
  const Events tokens = scan<true>(text, rules(true));
  SpellingSink whole;
  page_text::scan_text(text, whole, rules(true));
  EXPECT_EQ(whole.tokens, tokens);
  EXPECT_EQ(whole.spellings, spelled);
  for (const std::size_t block : {1u, 2u, 3u, 5u, 7u, 63u, 64u, 65u}) {
    const page_text::testing::test_input input(text);
    SpellingSink sink;
    EXPECT_EQ(page_text::scan_page_text(input.fd(), sink, rules(true), block),
              page_text::read_status::ok);
    EXPECT_EQ(sink.tokens, whole.tokens) << block;
    EXPECT_EQ(sink.spellings, whole.spellings) << block;
    EXPECT_EQ(sink.cuts, whole.cuts) << block;
  }
}

// Every White_Space character ends a raw word, and two in a row give an
// empty one between them, whatever their length in bytes.
TEST(UnicodeRules, WhiteSpaceOfSeveralBytesEndsOneRawWord) {
  const std::vector<Case> cases = {
      {"page\xC2\xA0labels", {"page", "labels"}},
      {"page\xC2\xA0\xC2\xA0labels", {"page", "", "labels"}},
      {"page\xE3\x80\x80labels\xE2\x80\xA8x", {"page", "labels", "x"}},
      {"page\xE3\x80\x80\nlabels", {"page", "", "labels"}},
      {"a\xC2\x85"
       "b\xE1\x9A\x80"
       "c\xE2\x80\x8A"
       "d\xE2\x80\xAF"
       "e\xE2\x81\x9F"
       "f",
       {"a", "b", "c", "d", "e", "f"}},
      {"a\xE2\x80\x8B"
       "b",
       {"ab"}},  // a zero-width space is no White_Space: ignored
      {"page\r\nlabels\f", {"page", "labels", "|", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(scan<true>(c.text, rules(true)), c.events) << c.text;
}

// A byte that begins no valid sequence is a character of its own, neither
// white space nor letter; inside a token it becomes U+FFFD.
TEST(UnicodeRules, InvalidUtf8NeverStopsTheInput) {
  const std::string r = "\xEF\xBF\xBD";
  const std::vector<Case> cases = {
      {"ab\x80"
       "cd \x80"
       "ef\xBF",
       {"ab" + r + "cd", "ef"}},  // lone continuation bytes
      {"ab\xE3\x80"
       "cd",
       {"ab" + r + r + "cd"}},                    // truncated sequence
      {"abc\xE3\x80", {"abc"}},                   // truncated at the end
      {"ab\xF0\x9F\x98\fcd", {"ab", "|", "cd"}},  // truncated at a formfeed
      {"ab\xC0\xAF"
       "cd",
       {"ab" + r + r + "cd"}},  // overlong '/'
      {"ab\xE0\x80\xAF"
       "cd",
       {"ab" + r + r + r + "cd"}},  // overlong, three bytes
      {"ab\xED\xA0\x80"
       "cd",
       {"ab" + r + r + r + "cd"}},  // surrogate U+D800
      {"ab\xF4\x90\x80\x80"
       "cd",
       {"ab" + r + r + r + r + "cd"}},  // beyond U+10FFFF
      {"ab\xFF\xFE"
       "cd",
       {"ab" + r + r + "cd"}},
      {"\xF0\x9F\x98\x80"
       "ab\xF0\x9F\x98\x80",
       {"ab"}},  // an emoji is no letter
  };
  for (const Case& c : cases) EXPECT_EQ(scan<true>(c.text, rules(true)), c.events) << c.text;
}

// A token of one character after normalisation is not counted: the
// counting sinks see it as an empty token, the others as it is.
TEST(UnicodeRules, LengthInCharactersForCountingSinks) {
  const std::string text = "\xC3\xA9 \xC5\x89 \xEF\xAC\x81 \xC3\xA9t\xC3\xA9 a";
  EXPECT_EQ((scan<false, true>(text, rules(true))),
            (Events{"", "", "fi", "\xC3\xA9t\xC3\xA9", "a"}));
  EXPECT_EQ((scan<false, false>(text, rules(true))),
            (Events{"\xC3\xA9", "n", "fi", "\xC3\xA9t\xC3\xA9", "a"}));
}

// On ASCII text the Unicode rules give the byte rules' tokens.
TEST(UnicodeRules, AsciiTextAsUnderTheByteRules) {
  std::mt19937 random(12);
  const std::string alphabet = std::string("aZq-.'( \t\n\r\f\v19") + '\0' + "\x01\x7f";
  for (int round = 0; round < 200; ++round) {
    std::string text;
    const std::size_t size = random() % 300;
    for (std::size_t i = 0; i < size; ++i) text += alphabet[random() % alphabet.size()];
    EXPECT_EQ(scan<true>(text, rules(true)), scan<true>(text, rules(false))) << round;
    EXPECT_EQ(scan<false>(text, rules(true)), scan<false>(text, rules(false))) << round;
  }
}

TEST(SplitAt, CharactersBecomeWhiteSpace) {
  struct SplitCase {
    bool unicode;
    std::string split;
    std::string text;
    Events events;
  };
  const std::vector<SplitCase> cases = {
      {false, "\\{}()[]", "\\begin{verse} lm(y", {"", "begin", "verse", "", "lm", "y"}},
      {true, "\\{}()[]", "\\begin{verse} lm(y", {"", "begin", "verse", "", "lm", "y"}},
      {false, "{", "page{{labels", {"page", "", "labels"}},
      {false, "", "a{b", {"a{b"}},
      // A formfeed stays the page separator.
      {false, "\f", "a\fb", {"a", "|", "b"}},
      // Bytes under the byte rules, characters under the Unicode rules.
      {false,
       "\xC2\xB7",
       "a\xC2\xB7"
       "b",
       {"a", "", "b"}},
      {true,
       "\xC2\xB7",
       "a\xC2\xB7"
       "b",
       {"a", "b"}},
      {true,
       "\xC2\xB7",
       "a\xC2\xB7\xC2\xB7"
       "b",
       {"a", "", "b"}},
      {true, "\xE2\x80\x94", "word\xE2\x80\x94word", {"word", "word"}},
      // A mark may split, even after a letter; an invalid byte splits where
      // it stands alone.
      {true, "\xCC\x81", "e\xCC\x81x", {"e", "x"}},
      {true,
       "\xFF",
       "a\xFF"
       "b",
       {"a", "b"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(scan<true>(c.text, rules(c.unicode, c.split)), c.events)
        << c.text << " split " << c.split << " unicode " << c.unicode;
  }
}

TEST(SplitAt, LettersCannotSplit) {
  struct LetterCase {
    bool unicode;
    std::string split;
    bool accepted;
  };
  const std::vector<LetterCase> cases = {
      {false, "a", false},         {false, "-Z", false},         {true, "x", false},
      {false, "\xC3\xA9", true},   {true, "\xC3\xA9", false},    {true, "\xE4\xB8\xAD", false},
      {true, "\xCC\x81", true},    {true, "\xFF\xC3", true},     {true, "", true},
      {false, "0123456789", true}, {true, "\xE2\x80\x99", true},
  };
  for (const LetterCase& c : cases) {
    EXPECT_EQ(page_text::make_word_rules(c.unicode, c.split).has_value(), c.accepted)
        << c.split << " unicode " << c.unicode;
  }
}

TEST(UnicodeRules, IncompleteTail) {
  struct TailCase {
    std::string bytes;
    std::size_t tail;
  };
  const std::vector<TailCase> cases = {
      {"", 0},
      {"a", 0},
      {"\xC3", 1},
      {"a\xE3\x80", 2},
      {"\xF0\x9F\x98", 3},
      {"\xF0\x9F\x98\x80", 0},
      {"\x80", 0},
      {"\xC0", 0},
      {"\xE0\x80", 0},
      {"\xED\xA0", 0},
      {"\xF4\x90", 0},
      {"\xC3\xA9", 0},
  };
  for (const TailCase& c : cases) {
    EXPECT_EQ(page_text::incomplete_tail(c.bytes.data(), c.bytes.size()), c.tail) << c.bytes;
  }
}

TEST(UnicodeRules, NormalisedText) {
  EXPECT_EQ(page_text::normalise_text("Stra\xC3\x9F"
                                      "e \xEF\xAC\x81"),
            "strasse fi");
  EXPECT_EQ(page_text::normalise_text("a\xFF"), "a\xEF\xBF\xBD");
  EXPECT_EQ(page_text::normalise_text("\xC2\xAD"), "");
  EXPECT_TRUE(page_text::is_normalised_utf8("stra\xC3\x9F"
                                            "e") == false);
  EXPECT_TRUE(page_text::is_normalised_utf8("na\xC3\xAFve"));
  EXPECT_FALSE(page_text::is_normalised_utf8("nai\xCC\x88ve"));
  EXPECT_FALSE(page_text::is_normalised_utf8("a\xFF"));
  EXPECT_EQ(page_text::count_characters("\xC3\xA9t\xE4\xB8\xAD"), 3u);
}

}  // namespace
