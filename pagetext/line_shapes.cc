#include "line_shapes.h"

#include <algorithm>

#include "page_text.h"

namespace page_text {

namespace {

constexpr std::size_t kHeadingWordsMax = 9;

bool is_white(char c) { return is_white_space(static_cast<unsigned char>(c)); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_capital(char c) { return c >= 'A' && c <= 'Z'; }

// The raw words of `line`, at most `max` of them; returns how many there
// are in all, or `stop` when there are at least that many.
std::size_t split_words(std::string_view line, std::string_view* words, std::size_t max,
                        std::size_t stop = ~std::size_t{0}) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < line.size() && count < stop) {
    while (i < line.size() && is_white(line[i])) ++i;
    if (i == line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !is_white(line[i])) ++i;
    if (count < max) words[count] = line.substr(start, i - start);
    ++count;
  }
  return count;
}

// Digits with single dots between groups, and with a dot at the end when
// `end_dot`; at least `groups` groups.
bool is_dotted_digits(std::string_view text, bool end_dot, std::size_t groups) {
  std::size_t i = 0;
  std::size_t found = 0;
  for (;;) {
    const std::size_t start = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i == start) return false;
    ++found;
    if (i == text.size()) return found >= groups;
    if (text[i] != '.') return false;
    ++i;
    if (i == text.size()) return end_dot && found >= groups;
  }
}

// A capital followed by one or more groups of a dot and digits ("A.1.2").
bool is_lettered_number(std::string_view text) {
  if (text.size() < 3 || !is_capital(text[0]) || text[1] != '.') return false;
  return is_dotted_digits(text.substr(2), false, 1);
}

}  // namespace

bool is_section_number(std::string_view text) {
  return is_dotted_digits(text, true, 1) || is_lettered_number(text);
}

// A line that holds only a section number with a dot, "Chapter N" or
// "Appendix X".
bool is_bare_number_line(std::string_view line) {
  if (line.size() > 24 || !(is_digit(line[0]) || is_capital(line[0]))) return false;
  // Told without splitting the line: one that begins with a digit can only
  // be a dotted number, one word up to its trailing white space; one that
  // begins with a capital, a lettered number or a line of "Chapter" or
  // "Appendix".
  if (is_digit(line[0])) {
    std::size_t end = line.size();
    while (end > 0 && is_white(line[end - 1])) --end;
    return is_dotted_digits(line.substr(0, end), true, 2);
  }
  if (!(line.size() > 1 && line[1] == '.') && !line.starts_with("Chapter") &&
      !line.starts_with("Appendix")) {
    return false;
  }
  std::string_view words[3];
  const std::size_t count = split_words(line, words, 3);
  if (count == 1) return is_dotted_digits(words[0], true, 2) || is_lettered_number(words[0]);
  if (count != 2 || (words[0] != "Chapter" && words[0] != "Appendix")) return false;
  const std::string_view w = words[1];
  return std::all_of(w.begin(), w.end(), is_digit) || (w.size() == 1 && is_capital(w[0]));
}

// Three dots with at most one white-space byte after each of the first two,
// and a last raw word of digits or of the letters of a roman number.
bool is_leader_line(std::string_view line) {
  const std::string_view text = trimmed_line(line);
  // Most lines end in a letter or a full stop: no contents line.
  if (text.empty() || !(is_digit(text.back()) || text.back() == 'i' || text.back() == 'v' ||
                        text.back() == 'x' || text.back() == 'l' || text.back() == 'c')) {
    return false;
  }
  std::size_t start = text.size();
  while (start > 0 && !is_white(text[start - 1])) --start;
  const std::string_view last = text.substr(start);
  const bool digits = std::all_of(last.begin(), last.end(), is_digit);
  const bool roman = std::all_of(last.begin(), last.end(), [](char c) {
    return c == 'i' || c == 'v' || c == 'x' || c == 'l' || c == 'c';
  });
  if (last.empty() || !(digits || roman)) return false;
  bool leader = false;
  for (std::size_t i = 0; i < line.size() && !leader; ++i) {
    if (line[i] != '.') continue;
    std::size_t j = i + 1;
    if (j < line.size() && is_white(line[j])) ++j;
    if (j >= line.size() || line[j] != '.') continue;
    ++j;
    if (j < line.size() && is_white(line[j])) ++j;
    leader = j < line.size() && line[j] == '.';
  }
  return leader;
}

bool looks_like_heading(std::string_view text, bool after_bare_number) {
  if (text.size() > kHeadingLineMax || text.back() == '.') return false;
  // Only a line after a bare number, or one that begins with a digit or
  // with a capital and a dot, can be a heading.
  const bool numbered =
      is_digit(text[0]) || (is_capital(text[0]) && text.size() > 1 && text[1] == '.');
  const bool after_number = after_bare_number && is_capital(text[0]);
  if (!numbered && !after_number) return false;
  // Most lines that begin with a digit are no heading: told by their first
  // two words, before all are counted.
  if (!after_number) {
    std::string_view first[2];
    if (split_words(text, first, 2, 2) < 2 || !is_section_number(first[0]) ||
        !is_capital(first[1][0])) {
      return false;
    }
  }
  std::string_view words[kHeadingWordsMax + 1];
  const std::size_t count = split_words(text, words, kHeadingWordsMax + 1);
  if (count > kHeadingWordsMax) return false;
  if (count >= 2 && is_section_number(words[0]) && is_capital(words[1][0])) {
    const std::string_view rest =
        text.substr(static_cast<std::size_t>(words[1].data() - text.data()));
    if (std::none_of(rest.begin(), rest.end(), is_digit)) return true;
  }
  return after_bare_number && is_capital(text[0]);
}

}  // namespace page_text
