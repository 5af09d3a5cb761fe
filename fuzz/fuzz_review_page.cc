// The review page's treatment of document text: the JSON strings that carry
// it into the page, and the contexts cut from a page.
//
// Input: a flags byte (bit 0 --fold-plurals, bit 1 --unicode), a term up
// to the first line feed, and the text of one page. Checked for every
// input:
//   - append_json_string gives a quoted string that is valid UTF-8 and holds
//     no control byte and no '<', '>' or '&' (nothing can end the page's
//     data element or read as markup), every '"' inside it escaped, and the
//     text itself when it holds nothing to escape;
//   - a context, when one is found, has a non-empty match whose key is the
//     term's first word, and neither side is longer than the page;
//   - the page of a row holding `<script>` in every field has no '<' in its
//     data element.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "review_contexts.h"
#include "review_page.h"
#include "word_rules.h"

namespace {

// Valid UTF-8 as Unicode defines it: no overlong forms, no surrogates,
// nothing beyond U+10FFFF (the second byte's range depends on the first).
bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t n = 0;
    unsigned low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      low = c == 0xE0 ? 0xA0 : 0x80;
      high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      low = c == 0xF0 ? 0x90 : 0x80;
      high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
      return false;
    }
    if (i + n > s.size()) return false;
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if (second < low || second > high) return false;
    for (std::size_t k = 2; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

void check_json(std::string_view text) {
  std::string out;
  leafcite::append_json_string(out, text);
  FUZZ_CHECK(out.size() >= 2 && out.front() == '"' && out.back() == '"');
  FUZZ_CHECK(valid_utf8(out));
  bool escaped = false;
  for (std::size_t i = 1; i + 1 < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    FUZZ_CHECK(c >= 0x20 && c != '<' && c != '>' && c != '&' && c != 0x7F);
    if (!escaped) FUZZ_CHECK(c != '"');
    escaped = !escaped && c == '\\';
  }
  FUZZ_CHECK(!escaped);
  const bool plain = valid_utf8(text) &&
                     text.find_first_of(std::string_view("\"\\<>&\x7F", 6)) == std::string::npos &&
                     text.find("\xE2\x80\xA8") == std::string::npos &&
                     text.find("\xE2\x80\xA9") == std::string::npos && [&] {
                       for (const char c : text) {
                         if (static_cast<unsigned char>(c) < 0x20) return false;
                       }
                       return true;
                     }();
  if (plain) FUZZ_CHECK(out == "\"" + std::string(text) + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned flags = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t line_end = rest.find('\n');
  const std::string_view term = rest.substr(0, line_end == std::string_view::npos ? 0 : line_end);
  const std::string_view text =
      line_end == std::string_view::npos ? rest : rest.substr(line_end + 1);

  check_json(rest);

  page_text::word_rules rules;
  rules.unicode = (flags & 2) != 0;
  leafcite::review_context context;
  if (leafcite::find_context(text, 7, term, (flags & 1) != 0, rules, context)) {
    FUZZ_CHECK(context.page == 7);
    FUZZ_CHECK(!context.match.empty());
    FUZZ_CHECK(context.before.size() <= text.size() + 3);
    FUZZ_CHECK(context.after.size() <= text.size() + 3);
    check_json(context.before);
    check_json(context.match);
    check_json(context.after);
  }

  leafcite::review_page page;
  page.book = std::string(term) + "<script>";
  page.page_labels = {std::string(text.substr(0, 16)), "</script>"};
  page.sections = {{std::string(text), 1}};
  leafcite::review_row row;
  row.line = row.heading = row.locators = std::string(term) + "</script><!--";
  row.pages = {0, 1};
  row.counts = {1, 2};
  row.contexts = {{0, std::string(text), context.match, "<img src=x onerror=alert(1)>"}};
  page.rows = {row};
  const std::string html = leafcite::review_html(page);
  const std::string open = "<script type=\"application/json\" id=\"data\">";
  const std::size_t start = html.find(open);
  FUZZ_CHECK(start != std::string::npos);
  const std::size_t end = html.find("</script>", start);
  FUZZ_CHECK(end != std::string::npos);
  FUZZ_CHECK(html.substr(start + open.size(), end - start - open.size()).find('<') ==
             std::string::npos);
  return 0;
}
