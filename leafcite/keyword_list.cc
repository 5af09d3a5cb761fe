/*
 * Turns the lines of a keyword source into entries of the keyword table. Each line is checked,
 * lowered or normalised in a buffer, then interned.
 */
#include "keyword_list.h"

#include <string>

#include "line_reader.h"
#include "page_text.h"
#include "unicode_rules.h"

namespace leafcite {

namespace {

void add_line(keyword_list& keywords, std::string_view line, bool unicode, std::string& lowered) {
  // The "#" is looked for in the raw line, before normalising, so a line that gains a leading "#"
  // only by normalising still counts as a keyword.
  if (line.empty() || line.front() == '#') return;
  if (unicode) {
    lowered = page_text::normalise_text(line);
    if (lowered.empty()) return;
  } else {
    lowered.assign(line);
    for (char& c : lowered) {
      c = static_cast<char>(page_text::to_lower(static_cast<unsigned char>(c)));
    }
  }
  page_text::intern_word(keywords, lowered);
}

}  // namespace

void add_keyword_line(keyword_list& keywords, std::string_view line, bool unicode) {
  std::string lowered;
  add_line(keywords, line, unicode, lowered);
}

page_text::read_status read_keyword_list(int fd, keyword_list& keywords, bool unicode) {
  std::string lowered;  // reused for every line
  return for_each_line(fd,
                       [&](std::string_view line) { add_line(keywords, line, unicode, lowered); });
}

}  // namespace leafcite
