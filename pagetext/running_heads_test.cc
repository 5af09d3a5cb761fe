#include "running_heads.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "test_input.h"

namespace {

TEST(RunningHeads, LineKeys) {
  struct Case {
    bool unicode;
    std::string split_at, line, key;
  };
  const Case cases[] = {
      {false, "", "10. FLOATS AND CAPTIONS   257", "10. floats and captions"},
      {false, "", "xiv  Contents", "contents"},
      {false, "", "Page 5 of 20", "page of"},
      {false, "", "257 mix", ""},
      // The words are those of the word rules: --split-at characters and
      // white space of several bytes part them too.
      {false, "", "- 1 - Intro alpha", "- - intro alpha"},
      {false, "-", "- 1 - Intro alpha", "intro alpha"},
      {false, "-", "Intro-alpha--2", "intro alpha"},
      {false, "",
       "Intro\xC2\xA0"
       "alpha 3",
       "intro\xC2\xA0"
       "alpha"},
      {true, "",
       "Intro\xC2\xA0"
       "alpha 3",
       "intro alpha"},
      {true, "",
       "\xE3\x80\x80Intro\xE2\x80\x83"
       "alpha\xE3\x80\x80iv",
       "intro alpha"},
      {true, "\xC2\xB7",
       "Intro\xC2\xB7"
       "alpha\xC2\xB7"
       "12",
       "intro alpha"},
      {true, "\xFF",
       "Intro\xFF"
       "alpha\xC3\xBF",
       "intro alpha\xC3\xBF"},
      // Bytes that begin no valid character are words' bytes.
      {true, "", "Intro\xC2 alpha", "intro\xC2 alpha"},
  };
  for (const Case& c : cases) {
    const auto rules = page_text::make_word_rules(c.unicode, c.split_at);
    ASSERT_TRUE(rules) << c.line;
    EXPECT_EQ(page_text::line_key(c.line, *rules), c.key) << c.line;
  }
}

TEST(RunningHeads, FoundUnderTheWordRules) {
  // The first line of each page is a head only when the rules part its
  // words as those of the page before.
  struct Case {
    bool unicode;
    std::string split_at, text, heads;
  };
  const std::string text = "- 1 - Intro alpha\nbody one\fIntro alpha 2\nbody two\f";
  const std::string spaced =
      "Intro\xC2\xA0"
      "alpha\nbody one\fIntro alpha 2\nbody two\f";
  const Case cases[] = {
      {false, "", text, ""},
      {false, "-", text, "- 1 - Intro alpha|Intro alpha 2|"},
      {true, "-", text, "- 1 - Intro alpha|Intro alpha 2|"},
      {false, "", spaced, ""},
      {true, "", spaced,
       "Intro\xC2\xA0"
       "alpha|Intro alpha 2|"},
  };
  for (const Case& c : cases) {
    const auto rules = page_text::make_word_rules(c.unicode, c.split_at);
    ASSERT_TRUE(rules);
    for (const std::size_t block : {std::size_t{1}, std::size_t{4096}}) {
      page_text::testing::test_input input(c.text);
      page_text::byte_spans heads;
      EXPECT_EQ(page_text::find_running_heads(input.fd(), *rules, heads, block),
                page_text::read_status::ok);
      std::string marked;
      for (const page_text::byte_span& span : heads) {
        marked += c.text.substr(span.first, span.last - span.first + 1) + "|";
      }
      EXPECT_EQ(marked, c.heads) << c.unicode << " " << c.split_at << " " << block;
    }
  }
}

TEST(RunningHeads, FirstAndLastLinesRepeatedNearby) {
  // A head on alternate pages; a foot whose page number does not count;
  // «The Book» comes back three pages on, and not as a first line; the last
  // line of the first page («1» holds no letter) is «body one», said once.
  const std::string text =
      "CHAPTER ONE\nbody one\n1\f"
      "The Book\nbody two\nfoot\f"
      "CHAPTER ONE\nbody three\nfoot\f"
      "Lonely\nbody four\nfoot 4\f"
      "Other\nThe Book\nfoot\f";
  for (const std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
    page_text::testing::test_input input(text);
    page_text::byte_spans heads;
    EXPECT_EQ(page_text::find_running_heads(input.fd(), {}, heads, block),
              page_text::read_status::ok);
    std::string marked;
    for (const page_text::byte_span& span : heads) {
      marked += text.substr(span.first, span.last - span.first + 1) + "|";
    }
    EXPECT_EQ(marked, "CHAPTER ONE|foot|CHAPTER ONE|foot|foot 4|foot|") << block;
  }
}

}  // namespace

namespace {

// The running heads of `text` found the plain way: every page and every
// line at once.
page_text::byte_spans plain_heads(const std::string& text) {
  struct candidate {
    bool any = false;
    std::string first_key, last_key;
    page_text::byte_span first, last;
  };
  std::vector<candidate> pages(1);
  std::size_t line_start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n' && text[i] != '\f') continue;
    const std::string line = text.substr(line_start, i - line_start);
    bool letter = false;
    for (const char c : line) letter = letter || std::isalpha(static_cast<unsigned char>(c));
    candidate& page = pages.back();
    if (letter) {
      const page_text::byte_span span{line_start, i - 1};
      if (!page.any) {
        page.any = true;
        page.first = span;
        page.first_key = page_text::line_key(line);
      }
      page.last = span;
      page.last_key = page_text::line_key(line);
    }
    if (i < text.size() && text[i] == '\f') pages.emplace_back();
    line_start = i + 1;
  }
  page_text::byte_spans heads;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (!pages[p].any) continue;
    bool head = false;
    bool foot = false;
    for (const std::size_t q : {p - 2, p - 1, p + 1, p + 2}) {
      // p - 2 and p - 1 wrap round below 0 and fall beyond the pages.
      if (q >= pages.size() || !pages[q].any) continue;
      head = head || (!pages[p].first_key.empty() && pages[q].first_key == pages[p].first_key);
      foot = foot || (!pages[p].last_key.empty() && pages[q].last_key == pages[p].last_key);
    }
    if (pages[p].first == pages[p].last) {
      if (head || foot) heads.push_back(pages[p].first);
      continue;
    }
    if (head) heads.push_back(pages[p].first);
    if (foot) heads.push_back(pages[p].last);
  }
  return heads;
}

TEST(RunningHeads, AsThePlainWayAtEveryBlockSize) {
  // Pages of lines drawn from a few, so that heads and feet repeat; blank
  // lines, lines without letters, CR LF and long lines put line and block
  // ends everywhere.
  const std::string kLines[] = {"Chapter One", "12",   "",          "body text here",
                                "Page 7 of 9", "xiv",  "THE END\r", std::string(300, 'w'),
                                "  ",          "- 4 -"};
  unsigned seed = 7;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int round = 0; round < 200; ++round) {
    std::string text;
    const unsigned pages = next() % 8;
    for (unsigned p = 0; p <= pages; ++p) {
      const unsigned lines = next() % 5;
      for (unsigned l = 0; l < lines; ++l) {
        text += kLines[next() % 10];
        if (l + 1 < lines || next() % 2 == 0) text += '\n';
      }
      if (p < pages) text += '\f';
    }
    const page_text::byte_spans expected = plain_heads(text);
    for (const std::size_t block :
         {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}, std::size_t{100000}}) {
      page_text::testing::test_input input(text);
      page_text::byte_spans heads;
      ASSERT_EQ(page_text::find_running_heads(input.fd(), {}, heads, block),
                page_text::read_status::ok);
      ASSERT_EQ(heads, expected) << "round " << round << ", block " << block;
    }
  }
}

}  // namespace
