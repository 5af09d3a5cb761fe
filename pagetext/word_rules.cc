/*
 * Builds the rules that divide text into words from a letter mode and extra splitting characters,
 * refusing a set that holds a letter. The check of one option and the pass over all options both
 * rely on make_word_rules, so they accept the same values.
 */
#include "word_rules.h"

#include <algorithm>

#include "page_text.h"

namespace page_text {

std::optional<word_rules> make_word_rules(bool unicode, std::string_view split_at) {
  word_rules rules;
  rules.unicode = unicode;
  if (unicode) {
    if (holds_unicode_letter(split_at)) return std::nullopt;
    rules.unicode_split = read_unicode_split_chars(split_at);
    return rules;
  }
  for (const char c : split_at) {
    const auto b = static_cast<unsigned char>(c);
    if (is_letter(b)) return std::nullopt;
    rules.split_bytes.push_back(b);
  }
  // std::unique drops only adjacent repeats, so the sort must come first: "}{}" ends as "{" and
  // "}".
  std::sort(rules.split_bytes.begin(), rules.split_bytes.end());
  rules.split_bytes.erase(std::unique(rules.split_bytes.begin(), rules.split_bytes.end()),
                          rules.split_bytes.end());
  return rules;
}

bool are_byte_rules(const word_rules& rules) { return !rules.unicode && rules.split_bytes.empty(); }

bool asks_unicode(std::span<const option_use> uses) {
  for (const option_use& use : uses) {
    if (use.name == "unicode") return true;
  }
  return false;
}

std::string split_at_fault(const option_use& use, bool unicode) {
  const std::string_view chars = use.value.value_or(std::string_view{});
  if (make_word_rules(unicode, chars)) return {};
  return "letters cannot split words: " + std::string(chars);
}

std::optional<word_rules> word_rules_of(std::span<const option_use> uses, std::string& fault) {
  bool unicode = false;
  std::string_view split_at;
  for (const option_use& use : uses) {
    if (use.name == "unicode") unicode = true;
    // A later value replaces an earlier one: "{" and then "(" leaves only "(".
    if (use.name == "split-at") split_at = use.value.value_or(std::string_view{});
  }
  // Waits for the whole loop, since --unicode may follow --split-at and turns é from two accepted
  // bytes into a refused letter.
  std::optional<word_rules> rules = make_word_rules(unicode, split_at);
  if (!rules) fault = "letters cannot split words: " + std::string(split_at);
  return rules;
}

}  // namespace page_text
