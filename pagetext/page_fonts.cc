#include "page_fonts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "page_text.h"

namespace page_text {

namespace {

// True when `name` holds `part` (lower case), letter case ignored.
bool holds(std::string_view name, std::string_view part) {
  if (part.size() > name.size()) return false;
  for (std::size_t at = 0; at + part.size() <= name.size(); ++at) {
    std::size_t i = 0;
    while (i < part.size() && to_lower(static_cast<unsigned char>(name[at + i])) ==
                                  static_cast<unsigned char>(part[i])) {
      ++i;
    }
    if (i == part.size()) return true;
  }
  return false;
}

bool holds_any(std::string_view name, std::span<const std::string_view> parts) {
  return std::any_of(parts.begin(), parts.end(),
                     [name](std::string_view part) { return holds(name, part); });
}

constexpr std::array<std::string_view, 11> kMonoParts = {
    "mono",  "courier", "typewriter", "code", "consol", "cmtt",
    "cmitt", "cmsltt",  "sftt",       "sltt", "txtt"};
constexpr std::array<std::string_view, 6> kBoldParts = {"bold", "black", "heavy",
                                                        "cmb",  "sfbx",  "cmssbx"};
constexpr std::array<std::string_view, 7> kItalicParts = {"ital", "oblique", "slant", "cmti",
                                                          "cmsl", "sfti",    "sfsl"};

// A font size as a whole number of tenths of a point: sizes that differ by
// rounding alone are one.
std::int64_t size_key(double size) { return std::llround(size * 10); }

// The extent of a box across its line: vertical for upright and upside-down
// text, horizontal for text turned a quarter.
void across(const word_box& box, double& low, double& high) {
  if (box.rotation == 1 || box.rotation == 3) {
    low = box.x_min;
    high = box.x_max;
  } else {
    low = box.y_min;
    high = box.y_max;
  }
}

// True when `next` stands on the line of `box`: turned alike, and
// overlapping it across the line by at least half the smaller extent.
bool on_one_line(const word_box& box, const word_box& next) {
  if (box.rotation != next.rotation) return false;
  double low1 = 0, high1 = 0, low2 = 0, high2 = 0;
  across(box, low1, high1);
  across(next, low2, high2);
  const double overlap = std::min(high1, high2) - std::max(low1, low2);
  return overlap > 0 && overlap >= 0.5 * std::min(high1 - low1, high2 - low2);
}

}  // namespace

std::string_view font_name_without_subset(std::string_view name) {
  if (name.size() < 7 || name[6] != '+') return name;
  for (std::size_t i = 0; i < 6; ++i) {
    if (name[i] < 'A' || name[i] > 'Z') return name;
  }
  return name.substr(7);
}

font_style font_style_of(std::string_view name) {
  if (holds_any(name, kMonoParts)) return font_style::mono;
  if (holds(name, "math")) return font_style::body;
  if (holds_any(name, kBoldParts)) return font_style::bold;
  if (holds_any(name, kItalicParts)) return font_style::italic;
  return font_style::body;
}

namespace {

// The body font among `fonts`: the plain font with the most characters, or
// any font when none is plain; on a tie, the one first in the list. Null
// for no fonts.
template <class Tallies>
const font_tally* body_font(const Tallies& fonts) {
  const font_tally* body = nullptr;
  for (const font_tally& font : fonts) {
    if (body == nullptr ||
        (font.plain != body->plain ? font.plain : font.characters > body->characters)) {
      body = &font;
    }
  }
  return body;
}

bool is_larger(std::int64_t size, std::int64_t body_size) {
  return static_cast<double>(size) > static_cast<double>(body_size) * kLargerSize;
}

}  // namespace

page_fonts read_page_fonts(std::span<const word_box> words) {
  page_fonts page;
  for (const word_box& box : words) {
    const std::string_view name = font_name_without_subset(box.font);
    const std::int64_t size = size_key(box.size);
    auto found = std::find_if(page.fonts.begin(), page.fonts.end(), [&](const font_tally& font) {
      return font.size == size && font.name == name;
    });
    if (found == page.fonts.end()) {
      page.fonts.push_back(
          {std::string(name), size, box.length, font_style_of(name) == font_style::body});
    } else {
      found->characters += box.length;
    }
  }
  const font_tally* body = body_font(page.fonts);
  if (body == nullptr) return page;
  page.body_size = body->size;
  const std::string body_name = body->name;
  // The style of every word: none in the body font's name.
  std::vector<font_style> styles(words.size());
  {
    // The style of the last font looked at, kept for the run of words in it.
    std::string_view last_name;
    font_style last_style = font_style::body;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string_view name = font_name_without_subset(words[i].font);
      if (i == 0 || name != last_name) {
        last_name = name;
        last_style = name == body_name ? font_style::body : font_style_of(name);
      }
      styles[i] = last_style;
    }
  }
  // The lines, and of them the first and the last that hold a letter.
  std::vector<word_range> lines;
  bool found_first = false;
  for (std::size_t first = 0; first < words.size();) {
    std::size_t end = first + 1;
    while (end < words.size() && on_one_line(words[end - 1], words[end])) ++end;
    const bool letter = std::any_of(words.begin() + static_cast<std::ptrdiff_t>(first),
                                    words.begin() + static_cast<std::ptrdiff_t>(end),
                                    [](const word_box& box) { return box.letter; });
    if (letter) {
      if (!found_first) page.first_line = {first, end};
      found_first = true;
      page.last_line = {first, end};
    }
    lines.push_back({first, end});
    first = end;
  }
  // The listing lines (every word in a code font), and those of them next
  // to another: a block of a listing.
  std::vector<bool> code_line(lines.size());
  for (std::size_t l = 0; l < lines.size(); ++l) {
    code_line[l] = std::all_of(styles.begin() + static_cast<std::ptrdiff_t>(lines[l].first),
                               styles.begin() + static_cast<std::ptrdiff_t>(lines[l].end),
                               [](font_style style) { return style == font_style::mono; });
  }
  std::vector<bool> listing(words.size());
  std::vector<bool> block(words.size());
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (!code_line[l]) continue;
    const bool next_to_one =
        (l > 0 && code_line[l - 1]) || (l + 1 < lines.size() && code_line[l + 1]);
    for (std::size_t i = lines[l].first; i < lines[l].end; ++i) {
      listing[i] = true;
      block[i] = next_to_one;
    }
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    const word_box& box = words[i];
    const std::int64_t size = size_key(box.size);
    if (styles[i] == font_style::body && !is_larger(size, page.body_size)) continue;
    page.picks.push_back({i,
                          {},
                          styles[i],
                          size,
                          i > 0 && on_one_line(words[i - 1], box),
                          i >= page.first_line.first && i < page.first_line.end,
                          i >= page.last_line.first && i < page.last_line.end,
                          listing[i],
                          block[i]});
  }
  return page;
}

void finish_styled_words(std::vector<page_fonts>& pages, document_typography& typography) {
  // The document's fonts, summed over its pages.
  std::vector<font_tally> fonts;
  for (const page_fonts& page : pages) {
    for (const font_tally& tally : page.fonts) {
      auto found = std::find_if(fonts.begin(), fonts.end(), [&](const font_tally& font) {
        return font.size == tally.size && font.name == tally.name;
      });
      if (found == fonts.end()) {
        fonts.push_back(tally);
      } else {
        found->characters += tally.characters;
      }
    }
  }
  const font_tally* body = body_font(fonts);
  const std::int64_t document_size = body == nullptr ? 0 : body->size;
  std::vector<std::vector<styled_word>>& styled = typography.pages;
  styled.assign(pages.size(), {});
  typography.edges.assign(pages.size(), {});
  for (std::size_t p = 0; p < pages.size(); ++p) {
    page_fonts& page = pages[p];
    std::vector<styled_word>& words = styled[p];
    const styled_pick* before = nullptr;
    for (styled_pick& pick : page.picks) {
      const bool larger =
          is_larger(pick.size, page.body_size) && is_larger(pick.size, document_size);
      if (pick.style == font_style::body && !larger) continue;
      const bool continues = before != nullptr && before->index + 1 == pick.index &&
                             pick.after_on_line && before->style == pick.style &&
                             words.back().larger == larger;
      words.push_back({std::move(pick.text), pick.style, larger, continues, pick.first_line,
                       pick.last_line, pick.listing, pick.listing_block});
      before = &pick;
    }
    typography.edges[p] = std::move(page.edges);
  }
  pages.clear();
}

}  // namespace page_text
