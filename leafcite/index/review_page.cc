/*
 * Turns a review_page into one HTML document and writes it out. review_json serialises the data,
 * passing strings through append_json_string, which escapes what could end the surrounding element
 * or is not valid UTF-8. review_html then fills the placeholders of the embedded template with the
 * policy, the style, the script and that JSON, and write_review_page sends the result to a stream.
 */
#include "review_page.h"

#include <cstdio>

#include "review_assets.h"

namespace leafcite {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void append_escape(std::string& out, unsigned code) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(code >> shift) & 0xFu]);
}

// The length of the valid UTF-8 sequence at `p` (of `n` bytes), or 0: no
// overlong forms, no surrogates, nothing beyond U+10FFFF.
std::size_t utf8_length(const unsigned char* p, std::size_t n) {
  // Needs at least one byte at p.
  const unsigned char c = p[0];
  std::size_t length = 0;
  // The range of the second byte, which some lead bytes narrow: E0 needs A0 or more and F0 needs
  // 90 or more, else the form is overlong; ED stops at 9F, before the surrogates, and F4 at 8F,
  // the end of Unicode.
  unsigned low = 0x80;
  unsigned high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Has to come before the reads of p[1] and beyond, since a sequence may be cut off by the end of
  // the text.
  if (n < length) return 0;
  if (p[1] < low || p[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  }
  return length;
}

void append_number(std::string& out, std::uint64_t n) {
  // The largest 64-bit number has 20 digits, so it fits with the terminator.
  char digits[24];
  const int size = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(n));
  out.append(digits, static_cast<std::size_t>(size));
}

// Commas go before every item but the first, so an empty list gives a plain []. The callback
// writes one item and adds no separator.
template <class T, class Append>
void append_array(std::string& out, const std::vector<T>& items, Append&& append) {
  out.push_back('[');
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.push_back(',');
    append(items[i]);
  }
  out.push_back(']');
}

// FNV-1a, 64 bits: the key of the page's state in the browser's storage,
// so that a page written for other data starts afresh.
std::uint64_t content_key(std::string_view data) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : data) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// Replaces the first occurrence; a text without the placeholder stays as it is.
void replace(std::string& text, std::string_view placeholder, std::string_view by) {
  const std::size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), by);
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out.push_back('"');
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      if (c == '"' || c == '\\') {
        out.push_back('\\');
        out.push_back(static_cast<char>(c));
      } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || c == 0x7F) {
        append_escape(out, c);
      } else {
        out.push_back(static_cast<char>(c));
      }
      ++i;
      continue;
    }
    const std::size_t length = utf8_length(p + i, n - i);
    // Only one byte is skipped, so that decoding resumes at the very next one: in C3 followed by
    // "(" the bracket survives.
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    // U+2028 and U+2029 end a line in older script parsers.
    if (length == 3 && c == 0xE2 && p[i + 1] == 0x80 && (p[i + 2] == 0xA8 || p[i + 2] == 0xA9)) {
      append_escape(out, p[i + 2] == 0xA8 ? 0x2028u : 0x2029u);
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  out.push_back('"');
}

// Sections, rows and contexts are written as arrays without names, so the position of a value is
// what identifies it. A change of order here has to be made in the reading script as well.
std::string review_json(const review_page& page) {
  std::string body;
  body += "\"book\":";
  append_json_string(body, page.book);
  body += ",\"labels\":";
  append_array(body, page.page_labels,
               [&](const std::string& label) { append_json_string(body, label); });
  body += ",\"sections\":";
  append_array(body, page.sections, [&](const review_section& section) {
    body.push_back('[');
    append_json_string(body, section.title);
    body.push_back(',');
    append_number(body, section.page);
    body.push_back(']');
  });
  body += ",\"rows\":";
  append_array(body, page.rows, [&](const review_row& row) {
    body.push_back('[');
    append_json_string(body, row.line);
    body.push_back(',');
    append_json_string(body, row.heading);
    body.push_back(',');
    append_array(body, row.pages, [&](std::uint64_t p) { append_number(body, p); });
    body.push_back(',');
    append_array(body, row.counts, [&](std::uint64_t c) { append_number(body, c); });
    body.push_back(',');
    append_json_string(body, row.locators);
    body.push_back(',');
    append_array(body, row.contexts, [&](const review_context& context) {
      body.push_back('[');
      append_number(body, context.page);
      body.push_back(',');
      append_json_string(body, context.before);
      body.push_back(',');
      append_json_string(body, context.match);
      body.push_back(',');
      append_json_string(body, context.after);
      body.push_back(']');
    });
    // The line break is white space to a JSON parser and puts each row on a line of its own.
    body += "]\n";
  });
  // Sixteen digits with leading zeros, and the terminator.
  char key[17];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(content_key(body)));
  // The key is computed from the body and so cannot be part of it; it is put in front.
  return "{\"key\":\"" + std::string(key) + "\"," + body + "}";
}

std::string review_html(const review_page& page) {
  std::string html(kReviewTemplate);
  const std::string policy = "default-src 'none'; script-src 'sha256-" +
                             std::string(kReviewScriptHash) + "'; style-src 'sha256-" +
                             std::string(kReviewStyleHash) +
                             "'; img-src 'none'; base-uri 'none'; form-action 'none'";
  // The data goes in last, so that no placeholder can be found inside it.
  replace(html, "@POLICY@", policy);
  // Style and script go in byte for byte, since the browser compares their hashes with those in
  // the policy; any change to them here would get them blocked.
  replace(html, "@STYLE@", kReviewStyle);
  replace(html, "@SCRIPT@", kReviewScript);
  replace(html, "@DATA@", review_json(page));
  return html;
}

bool write_review_page(std::FILE* out, const review_page& page) {
  const std::string html = review_html(page);
  std::fwrite(html.data(), 1, html.size(), out);
  // The error flag of the stream also reports earlier failed writes. Nothing is flushed here, so
  // bytes may still be in the buffer on return.
  return !std::ferror(out);
}

}  // namespace leafcite
