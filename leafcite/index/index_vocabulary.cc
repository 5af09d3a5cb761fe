/*
 * Turns keyword lines into the tables that a scan looks tokens up in. Each line is cut by the word
 * rules of the page text, and one that its tokens do not reproduce is marked as never matching. A
 * line of one word joins a class and a line of several a phrase; lines with equal match keys share
 * one id.
 */
#include "index_vocabulary.h"

#include <algorithm>
#include <optional>

#include "page_scan.h"
#include "page_text.h"

namespace leafcite {

namespace {

// Collects the tokens of every raw word.
struct token_list {
  static constexpr bool kEveryWord = true;
  std::vector<std::string> tokens;
  void on_word(std::string_view token) { tokens.emplace_back(token); }
  // The empty entry makes matching_words refuse a line that holds a formfeed.
  void on_formfeed() { tokens.emplace_back(); }
};

// The tokens of `line` as the page text rules cut it.
std::vector<std::string> tokens_of(std::string_view line, const page_text::word_rules& rules) {
  token_list list;
  // One block of the line's size: the scanner's blocks are zeroed when made.
  page_text::scan_text(line, list, rules, std::max<std::size_t>(line.size(), 1));
  return list.tokens;
}

// The words of a line that its tokens reproduce, joined by single blanks,
// or nothing.
std::optional<std::vector<std::string>> matching_words(std::string_view line, bool each_keyword,
                                                       const page_text::word_rules& rules) {
  std::vector<std::string> tokens = tokens_of(line, rules);
  // Without each_keyword a line of several words ends here, so make_vocabulary then adds no
  // phrases.
  if (tokens.empty() || (!each_keyword && tokens.size() > 1)) return std::nullopt;
  std::string joined;
  for (const std::string& token : tokens) {
    if (token.empty()) return std::nullopt;
    if (!joined.empty()) joined.push_back(' ');
    joined += token;
  }
  // «oil  lamp» with two blanks is joined with one, differs from its line and is refused.
  if (joined != line) return std::nullopt;
  return tokens;
}

}  // namespace

// The same check sets never_matches in make_vocabulary, so both agree when given the same rules.
bool can_never_match(std::string_view line, bool each_keyword, const page_text::word_rules& rules) {
  return !matching_words(line, each_keyword, rules);
}

index_vocabulary make_vocabulary(const keyword_list& keywords, const match_rules& rules,
                                 const page_text::word_rules& word_rules) {
  index_vocabulary v;
  v.rules = rules;
  for (page_text::word_id id = 0; id < page_text::word_count(keywords); ++id) {
    v.lines.emplace_back(page_text::word_text(keywords, id));
  }
  // Sorting comes first because the earliest line of a class or phrase gives its heading: with
  // plurals folded, «lamp» comes before «lamps» and names both.
  std::sort(v.lines.begin(), v.lines.end());
  std::string buffer;
  for (const std::string& line : v.lines) {
    std::uint32_t class_id = index_vocabulary::kNone;
    std::uint32_t phrase_id = index_vocabulary::kNone;
    const std::optional<std::vector<std::string>> words =
        matching_words(line, rules.each_keyword, word_rules);
    const bool never = !words;
    if (words && words->size() == 1) {
      const std::string_view key = match_key(line, rules.fold_plurals, buffer);
      class_id = page_text::intern_word(v.classes, key);
      // An id equal to the number of headings is a new class; a smaller one was made by an earlier
      // line, whose heading stays.
      if (class_id == v.class_heading.size()) {
        v.class_heading.push_back(line);
        if (rules.display_case) v.class_spelled.push_back(page_text::intern_word(v.spelled, line));
      }
    } else if (words) {
      std::vector<page_text::word_id> ids;
      for (const std::string& word : *words) {
        ids.push_back(
            page_text::intern_word(v.phrase_words, match_key(word, rules.fold_plurals, buffer)));
        if (rules.display_case) page_text::intern_word(v.spelled, word);
      }
      // The id offered for a new phrase; getting another one back means that an equal phrase
      // exists and has its heading.
      const auto next = static_cast<std::uint32_t>(v.phrase_heading.size());
      phrase_id = add_phrase(v.phrases, ids, next);
      if (phrase_id == next) v.phrase_heading.push_back(line);
    }
    // One push to each list per line, matched or not, keeps them in step with v.lines; a line that
    // never matches has kNone in both id lists.
    v.line_class.push_back(class_id);
    v.line_phrase.push_back(phrase_id);
    v.never_matches.push_back(never);
  }
  finish_matcher(v.phrases);
  return v;
}

}  // namespace leafcite
