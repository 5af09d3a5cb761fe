// Plain versions of the rules that the fuzz targets check the programs
// against. Each follows the written rules step by step, one byte at a time,
// with standard maps and strings and no care for speed, so that it is easy
// to see that it is right; the programs' own code shares nothing with it,
// but for the Unicode rules' two calls into utf8proc: the class of a code
// point and the normalisation of a text.
#ifndef FUZZ_PLAIN_RULES_H_
#define FUZZ_PLAIN_RULES_H_

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "unicode_rules.h"

namespace plain {

using count_map = std::map<std::string, std::uint64_t>;

inline bool is_white(unsigned char c) { return c == 0x20 || (c >= 0x09 && c <= 0x0D); }
inline bool is_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The input read as text: a carriage return directly followed by a line
// feed is dropped, so that the pair reads as the line feed alone.
inline std::string read_as_text(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  return out;
}

// The word token of a raw word: from its first letter to its last.
inline std::string word_token(const std::string& raw) {
  std::size_t first = 0;
  while (first < raw.size() && !is_letter(static_cast<unsigned char>(raw[first]))) ++first;
  if (first == raw.size()) return {};
  std::size_t last = raw.size() - 1;
  while (!is_letter(static_cast<unsigned char>(raw[last]))) --last;
  return raw.substr(first, last - first + 1);
}

// Calls on_word(token, ends_with_byte) for every finished raw word, the
// empty ones included (every white-space byte finishes one, and so does the
// end of input, with -1 as its byte).
template <class OnWord>
void for_each_raw_word(std::string_view text, OnWord&& on_word) {
  std::string raw;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const int c = i < text.size() ? static_cast<unsigned char>(text[i]) : -1;
    if (c >= 0 && !is_white(static_cast<unsigned char>(c))) {
      raw += lower(static_cast<char>(c));
      continue;
    }
    on_word(word_token(raw), c);
    raw.clear();
  }
}

inline bool is_stop_word(const std::string& token) {
  static const std::set<std::string> kStopWords = {"the",  "of", "and", "to",  "in",
                                                   "that", "is", "was", "for", "with"};
  return kStopWords.count(token) != 0;
}

struct word_counts {
  std::vector<count_map> pages;
  count_map document;
};

// Counts every countable token (two bytes or more) page by page, stop words
// under "STOPWORD"; a last page on which nothing was counted is dropped.
inline word_counts count_words(std::string_view text) {
  word_counts counts;
  counts.pages.emplace_back();
  for_each_raw_word(text, [&](const std::string& token, int c) {
    if (token.size() >= 2) {
      const std::string key = is_stop_word(token) ? "STOPWORD" : token;
      ++counts.pages.back()[key];
      ++counts.document[key];
    }
    if (c == '\f') counts.pages.emplace_back();
  });
  if (counts.pages.back().empty()) counts.pages.pop_back();
  return counts;
}

using keywords_by_count = std::map<std::uint64_t, std::set<std::string>>;

// Every window of `window_size` pages filled from scratch and every word of
// it tested: selected when it occurs at least three times and the window
// holds more than 65 % of its weighted count (20a > 13b).
inline keywords_by_count select_keywords(const word_counts& counts, std::uint64_t window_size) {
  __extension__ typedef unsigned __int128 weight;
  using weights = std::map<std::string, weight>;
  const std::vector<count_map>& pages = counts.pages;
  auto fill = [&pages](weights& target, std::size_t first, std::size_t count) {
    for (std::size_t p = first; p < first + count; ++p) {
      const auto stop = pages[p].find("STOPWORD");
      const std::uint64_t page_weight = stop == pages[p].end() ? 0 : stop->second;
      for (const auto& [word, n] : pages[p]) target[word] += weight{page_weight} * n;
    }
  };
  keywords_by_count selected;
  weights document_weights;
  fill(document_weights, 0, pages.size());
  for (std::size_t i = 0; i + window_size <= pages.size(); ++i) {
    weights window;
    fill(window, i, static_cast<std::size_t>(window_size));
    for (const auto& [word, a] : window) {
      const std::uint64_t d = counts.document.at(word);
      if (d > 2 && 20 * a > 13 * document_weights.at(word)) selected[d].insert(word);
    }
  }
  return selected;
}

// The keyword line of a reading-order report.
inline std::string reading_order(std::string_view text, std::set<std::string> keywords,
                                 bool repeat) {
  std::string line;
  std::string last_printed;
  bool first = true;
  for_each_raw_word(text, [&](const std::string& token, int) {
    if (token == last_printed) return;
    if (keywords.count(token) == 0) return;
    if (!first) line += ' ';
    line += token;
    if (!repeat) keywords.erase(token);
    first = false;
    last_printed = token;
  });
  return line;
}

// The keyword list of a keyword source: one keyword per line, lowered (A-Z
// only), empty lines and lines beginning with "#" skipped.
inline std::set<std::string> keyword_list(std::string_view source) {
  const std::string text = read_as_text(source);
  std::set<std::string> keywords;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line[0] != '#') {
      for (char& c : line) c = lower(c);
      keywords.insert(line);
    }
    start = end + 1;
  }
  return keywords;
}

using phrase_pages = std::map<std::string, std::set<std::uint64_t>>;

// The phrase scanner: runs of keyword tokens joined by single blanks, each
// recorded at the page on which it began. A keyword equal to the token added
// last in the same run is skipped; a token that is not a keyword (the empty
// token included) ends the run, and the run's last token is forgotten with it.
// The raw words come from `for_each_word(text, on_word)`.
template <class ForEachRawWord>
phrase_pages scan_phrases_by(std::string_view bytes, const std::set<std::string>& keywords,
                             ForEachRawWord for_each_word) {
  const std::string text = read_as_text(bytes);
  phrase_pages result;
  std::uint64_t page = 0;
  std::uint64_t phrase_page = 0;
  std::string phrase;
  std::string last_added;
  for_each_word(text, [&](const std::string& token, int c) {
    if (keywords.count(token) != 0) {
      if (token != last_added) {
        if (phrase.empty()) {
          phrase_page = page;
        } else {
          phrase += ' ';
        }
        phrase += token;
        last_added = token;
      }
    } else if (!phrase.empty()) {
      result[phrase].insert(phrase_page);
      phrase.clear();
      last_added.clear();
    }
    if (c == '\f') ++page;
  });
  if (!phrase.empty()) result[phrase].insert(phrase_page);
  return result;
}

// scan_phrases_by under the byte rules.
inline phrase_pages scan_phrases(std::string_view bytes, const std::set<std::string>& keywords) {
  return scan_phrases_by(bytes, keywords, [](const std::string& text, auto&& on_word) {
    for_each_raw_word(text, on_word);
  });
}

// --- Unicode rules -----------------------------------------------------------

// The characters of `text`, each with its bytes: a valid UTF-8 sequence,
// or a single byte that begins none.
struct unicode_char {
  std::string_view bytes;  // within the text read
  bool valid;
  char32_t code;
};

inline std::vector<unicode_char> characters(std::string_view text) {
  std::vector<unicode_char> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t n = b < 0x80                 ? 1
                    : b >= 0xC2 && b <= 0xDF ? 2
                    : b >= 0xE0 && b <= 0xEF ? 3
                    : b >= 0xF0 && b <= 0xF4 ? 4
                                             : 0;
    char32_t code = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    bool valid = n > 0 && i + n <= text.size();
    for (std::size_t k = 1; valid && k < n; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      valid = (c & 0xC0) == 0x80;
      code = (code << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond U+10FFFF.
    if (valid && ((n == 3 && code < 0x800) || (n == 4 && code < 0x10000) || code > 0x10FFFF ||
                  (code >= 0xD800 && code <= 0xDFFF))) {
      valid = false;
    }
    if (!valid) n = 1;
    out.push_back({text.substr(i, n), valid, valid ? code : b});
    i += n;
  }
  return out;
}

// The part of `text` from its first letter to its last, a mark after a
// letter (or after such a mark) counting as a letter.
inline std::string unicode_letters(const std::string& text) {
  const std::vector<unicode_char> chars = characters(text);
  std::size_t first = chars.size();
  std::size_t last = 0;
  bool before = false;
  for (std::size_t k = 0; k < chars.size(); ++k) {
    const page_text::char_class c = chars[k].valid ? page_text::unicode_char_class(chars[k].code)
                                                   : page_text::char_class::other;
    const bool letter =
        c == page_text::char_class::letter || (c == page_text::char_class::mark && before);
    if (letter) {
      if (first == chars.size()) first = k;
      last = k;
    }
    before = letter;
  }
  std::string out;
  for (std::size_t k = first; k < chars.size() && k <= last; ++k) out += chars[k].bytes;
  return out;
}

// The token of a raw word under the Unicode rules: trimmed, A-Z lowered,
// then normalised (which puts U+FFFD for invalid bytes) and trimmed again.
inline std::string unicode_token(const std::string& raw) {
  std::string token = unicode_letters(raw);
  bool ascii = true;
  for (char& c : token) {
    c = lower(c);
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  }
  if (ascii) return token;
  return unicode_letters(page_text::normalise_text(token));
}

inline std::size_t character_count(const std::string& token) { return characters(token).size(); }

// for_each_raw_word under the Unicode rules: every White_Space character
// ends a raw word; `c` is '\f' for a formfeed, -1 at the end of input, and
// 0 for any other white space.
template <class OnWord>
void for_each_unicode_raw_word(std::string_view text, OnWord&& on_word) {
  std::string raw;
  for (const unicode_char& ch : characters(text)) {
    if (!(ch.valid && page_text::unicode_char_class(ch.code) == page_text::char_class::white)) {
      raw += ch.bytes;
      continue;
    }
    on_word(unicode_token(raw), ch.code == '\f' ? '\f' : 0);
    raw.clear();
  }
  on_word(unicode_token(raw), -1);
}

// count_words under the Unicode rules: a countable token has two
// characters. With `tokens`, every token read (empty ones too) is added to
// it in order.
inline word_counts count_unicode_words(std::string_view text,
                                       std::vector<std::string>* tokens = nullptr) {
  word_counts counts;
  counts.pages.emplace_back();
  for_each_unicode_raw_word(text, [&](const std::string& token, int c) {
    if (tokens != nullptr) tokens->push_back(token);
    if (character_count(token) >= 2) {
      const std::string key = is_stop_word(token) ? "STOPWORD" : token;
      ++counts.pages.back()[key];
      ++counts.document[key];
    }
    if (c == '\f') counts.pages.emplace_back();
  });
  if (counts.pages.back().empty()) counts.pages.pop_back();
  return counts;
}

// scan_phrases under the Unicode rules, with `keywords` normalised.
inline phrase_pages scan_unicode_phrases(std::string_view bytes,
                                         const std::set<std::string>& keywords) {
  return scan_phrases_by(bytes, keywords, [](const std::string& text, auto&& on_word) {
    for_each_unicode_raw_word(text, on_word);
  });
}

// keyword_list under the Unicode rules: each line normalised, empty ones
// dropped.
inline std::set<std::string> unicode_keyword_list(std::string_view source) {
  std::set<std::string> keywords;
  for (const std::string& line : keyword_list(source)) {
    std::string normal = page_text::normalise_text(line);
    if (!normal.empty()) keywords.insert(normal);
  }
  return keywords;
}

// --- Page labels -----------------------------------------------------------

enum class style { decimal, upper_roman, lower_roman, upper_letters, lower_letters, no_number };

// The roman numeral of n >= 0, reduced modulo 5000, digit by digit.
inline std::string roman(std::int32_t n, bool lower_case) {
  if (n < 0) return std::to_string(n);
  n %= 5000;
  std::string text(static_cast<std::size_t>(n / 1000), 'M');
  const char* const hundreds[] = {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"};
  const char* const tens[] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
  const char* const units[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
  text += hundreds[(n / 100) % 10];
  text += tens[(n / 10) % 10];
  text += units[n % 10];
  if (lower_case) {
    for (char& c : text) c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// How many letters the letter label of n has (0 when n < 1: it has none and
// is written as a decimal number).
inline std::uint64_t letter_count(std::int32_t n) {
  return n < 1 ? 0 : (static_cast<std::uint64_t>(n) - 1) / 26 + 1;
}

inline char letter_of(std::int32_t n, bool lower_case) {
  return static_cast<char>((lower_case ? 'a' : 'A') + (static_cast<std::uint64_t>(n) - 1) % 26);
}

inline std::string letters(std::int32_t n, bool lower_case) {
  if (n < 1) return std::to_string(n);
  return std::string(static_cast<std::size_t>(letter_count(n)), letter_of(n, lower_case));
}

inline std::string number_part(style s, std::int32_t n) {
  switch (s) {
    case style::decimal:
      return std::to_string(n);
    case style::upper_roman:
      return roman(n, false);
    case style::lower_roman:
      return roman(n, true);
    case style::upper_letters:
      return letters(n, false);
    case style::lower_letters:
      return letters(n, true);
    case style::no_number:
      return {};
  }
  return {};
}

inline bool is_letters(style s) { return s == style::upper_letters || s == style::lower_letters; }

// The label number n labels after `first`: label numbers are signed 32-bit
// and count up to 2^31 - 1, where they stay.
inline std::int32_t advance(std::int32_t first, std::uint64_t n) {
  const std::int64_t max = std::numeric_limits<std::int32_t>::max();
  return n >= static_cast<std::uint64_t>(max - first)
             ? std::numeric_limits<std::int32_t>::max()
             : static_cast<std::int32_t>(first + static_cast<std::int64_t>(n));
}

struct label_range {
  std::uint64_t count;
  std::int32_t first_number;
  style number_style;
  std::string prefix;
};

struct page_labels {
  std::int32_t number_of_pages = 0;
  std::vector<label_range> ranges;  // in page order, one per range closed with labels
  std::uint64_t total = 0;          // the number of labels
  std::uint64_t defaulted = 0;      // labels made in an unknown style
  bool valid = false;
};

// The label of page index `index` (below labels.total).
inline std::string label(const page_labels& labels, std::uint64_t index) {
  for (const label_range& r : labels.ranges) {
    if (index < r.count)
      return r.prefix + number_part(r.number_style, advance(r.first_number, index));
    index -= r.count;
  }
  return "<none>";
}

// Reads a document data file as one stream of tokens. Keys take the next
// token wherever it stands, PageLabelPrefix: takes the rest of its line
// after one blank (the empty prefix when nothing follows, up to the end of
// the file too), and any other token skips the rest of its line. Any other
// key with no value before the end of the file changes nothing.
inline page_labels read_page_labels(std::string_view bytes) {
  const std::string text = read_as_text(bytes);
  const std::size_t n = text.size();
  std::size_t i = 0;
  // The next token; `i` is left on the byte that ended it.
  auto next_token = [&](std::string& token) {
    while (i < n && is_white(static_cast<unsigned char>(text[i]))) ++i;
    if (i == n) return false;
    const std::size_t start = i;
    while (i < n && !is_white(static_cast<unsigned char>(text[i]))) ++i;
    token = text.substr(start, i - start);
    return true;
  };
  auto rest_of_line = [&]() {
    std::size_t end = text.find('\n', i);
    if (end == std::string::npos) end = n;
    std::string rest = text.substr(i, end - i);
    i = end < n ? end + 1 : n;
    return rest;
  };

  page_labels labels;
  std::int64_t next_page = 1;
  std::int32_t label_number = 1;
  std::string prefix;
  style current = style::decimal;
  bool known = true;
  auto close = [&](std::int64_t end_page) {
    if (next_page < end_page) {
      const auto count = static_cast<std::uint64_t>(end_page - next_page);
      labels.ranges.push_back({count, label_number, current, prefix});
      labels.total += count;
      if (!known) labels.defaulted += count;
      label_number = advance(label_number, count);
    }
    next_page = end_page;
    prefix.clear();
  };
  // strtoll's value, which saturates at 64 bits, saturated at 32.
  auto number = [](const std::string& token) {
    const long long value = std::strtoll(token.c_str(), nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  };

  std::string key;
  std::string value;
  while (next_token(key)) {
    if (key == "NumberOfPages:") {
      if (next_token(value)) labels.number_of_pages = number(value);
    } else if (key == "PageLabelNewIndex:") {
      if (next_token(value)) close(number(value));
    } else if (key == "PageLabelStart:") {
      if (next_token(value)) label_number = number(value);
    } else if (key == "PageLabelNumStyle:") {
      if (next_token(value)) {
        static const std::map<std::string, style> kStyles = {
            {"DecimalArabicNumerals", style::decimal},
            {"UppercaseRomanNumerals", style::upper_roman},
            {"LowercaseRomanNumerals", style::lower_roman},
            {"UppercaseLetters", style::upper_letters},
            {"LowercaseLetters", style::lower_letters},
            {"NoNumber", style::no_number}};
        const auto found = kStyles.find(value);
        known = found != kStyles.end();
        current = known ? found->second : style::decimal;
      }
    } else if (key == "PageLabelPrefix:") {
      prefix = rest_of_line();
      if (!prefix.empty() && prefix[0] == ' ') prefix.erase(0, 1);
    } else {
      rest_of_line();
    }
  }
  close(std::int64_t{labels.number_of_pages} + 1);
  labels.valid = labels.number_of_pages > 0 &&
                 labels.total == static_cast<std::uint64_t>(labels.number_of_pages);
  return labels;
}

}  // namespace plain

#endif  // FUZZ_PLAIN_RULES_H_
