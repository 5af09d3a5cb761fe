#include "line_kinds.h"

#include <algorithm>
#include <string>

#include "line_shapes.h"
#include "page_text.h"
#include "word_table.h"

namespace termsift {

namespace {

constexpr std::size_t kRunningHeadMax = 100;

bool is_white(char c) { return page_text::is_white_space(static_cast<unsigned char>(c)); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::uint64_t running_head_key(std::string_view kept, std::size_t size) {
  if (size > kRunningHeadMax || kept.size() < size) return 0;
  char normal[kRunningHeadMax];
  std::size_t n = 0;
  bool blank = false;
  for (const char c : kept.substr(0, size)) {
    if (is_digit(c)) continue;
    if (is_white(c)) {
      blank = n > 0;
      continue;
    }
    if (blank) normal[n++] = ' ';
    blank = false;
    normal[n++] = static_cast<char>(page_text::to_lower(static_cast<unsigned char>(c)));
  }
  if (n == 0) return 0;
  const std::uint64_t key = page_text::hash_word(std::string_view(normal, n));
  return key == 0 ? 1 : key;
}

bool is_section_number(std::string_view text) { return page_text::is_section_number(text); }

void running_heads::add_page(const std::uint64_t* keys, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (keys[i] == 0 || std::find(keys, keys + i, keys[i]) != keys + i) continue;
    ++pages_with_key[keys[i]];
  }
}

running_head_set::running_head_set(const running_heads& heads) {
  for (const auto& [key, pages] : heads.pages_with_key) count_ += pages >= 3 ? 1 : 0;
  std::size_t size = 16;
  while (size < 4 * count_) size *= 2;
  slots_.assign(size, 0);
  mask_ = size - 1;
  for (const auto& [key, pages] : heads.pages_with_key) {
    if (pages < 3) continue;
    std::uint64_t i = key & mask_;
    while (slots_[i] != 0) i = (i + 1) & mask_;
    slots_[i] = key;
  }
}

line_kind line_classifier::classify(std::string_view kept, std::size_t size) {
  const std::string_view text = page_text::trimmed_line(kept);
  if (text.empty()) return line_kind::text;
  // A line longer than what the scan keeps is running text: it is no
  // heading, no running head, and its end, where leaders end, is not kept.
  const bool whole = kept.size() == size;
  const bool after_bare_number = after_bare_number_;
  after_bare_number_ = whole && page_text::is_bare_number_line(text);
  if (whole && page_text::is_leader_line(kept)) return line_kind::furniture;
  if (!heads_.empty() && heads_.holds(running_head_key(kept, size))) {
    return line_kind::furniture;
  }
  if (whole && page_text::looks_like_heading(text, after_bare_number)) {
    return line_kind::heading;
  }
  return line_kind::text;
}

}  // namespace termsift
