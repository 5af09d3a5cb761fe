/*
 * Builds the tables for matching from the keyword list: a line without white space becomes a
 * class, a line of several words a phrase. Lines with the same match key share one class or
 * phrase. Every line, even one that cannot match, gets a slot in line_class, line_phrase and
 * never_matches, which therefore run parallel to `lines`.
 */
#include "index_vocabulary.h"

#include <algorithm>

#include "page_text.h"
#include "plural_stem.h"

namespace leafcite {

namespace {

bool letter_at(std::string_view word, std::size_t i) {
  return page_text::is_letter(static_cast<unsigned char>(word[i]));
}

bool letters_at_both_ends(std::string_view word) {
  return !word.empty() && letter_at(word, 0) && letter_at(word, word.size() - 1);
}

// The words of a line of single blanks between words.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = line.find(' ', start);
    words.push_back(line.substr(start, blank == std::string_view::npos ? blank : blank - start));
    if (blank == std::string_view::npos) return words;
    start = blank + 1;
  }
}

bool holds_white_space(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    return page_text::is_white_space(static_cast<unsigned char>(c));
  });
}

}  // namespace

// Without `each_keyword` any line with white space is ruled out. With it, blanks are the only
// white space allowed, and every word must begin and end with a letter. Two blanks in a row, or
// one at either end, make an empty word, which fails that test: "a  b" splits into "a", "" and
// "b".
bool can_never_match(std::string_view line, bool each_keyword) {
  if (!holds_white_space(line)) return !letters_at_both_ends(line);
  if (!each_keyword) return true;
  for (const char c : line) {
    if (c != ' ' && page_text::is_white_space(static_cast<unsigned char>(c))) return true;
  }
  const std::vector<std::string_view> words = words_of(line);
  return !std::all_of(words.begin(), words.end(), letters_at_both_ends);
}

index_vocabulary make_vocabulary(const keyword_list& keywords, const match_rules& rules) {
  index_vocabulary v;
  v.rules = rules;
  for (page_text::word_id id = 0; id < page_text::word_count(keywords); ++id) {
    v.lines.emplace_back(page_text::word_text(keywords, id));
  }
  // Sorting decides the headings, since the first line to bring a key supplies its heading: if
  // "label" and "labels" share a key, "label" heads the class.
  std::sort(v.lines.begin(), v.lines.end());
  std::string buffer;
  for (const std::string& line : v.lines) {
    std::uint32_t class_id = index_vocabulary::kNone;
    std::uint32_t phrase_id = index_vocabulary::kNone;
    const bool never = can_never_match(line, rules.each_keyword);
    if (!never && !holds_white_space(line)) {
      const std::string_view key = match_key(line, rules.fold_plurals, buffer);
      class_id = page_text::intern_word(v.classes, key);
      // This test relies on a new key getting the next id in turn; a known key returns a smaller
      // one, and the earlier heading stays.
      if (class_id == v.class_heading.size()) {
        v.class_heading.push_back(line);
        if (rules.display_case) v.class_spelled.push_back(page_text::intern_word(v.spelled, line));
      }
    } else if (!never) {
      std::vector<page_text::word_id> ids;
      for (const std::string_view word : words_of(line)) {
        ids.push_back(
            page_text::intern_word(v.phrase_words, match_key(word, rules.fold_plurals, buffer)));
        if (rules.display_case) page_text::intern_word(v.spelled, word);
      }
      const auto next = static_cast<std::uint32_t>(v.phrase_heading.size());
      phrase_id = add_phrase(v.phrases, ids, next);
      // `next` comes back only when the word sequence is new, which keeps phrase ids equal to
      // positions in phrase_heading.
      if (phrase_id == next) v.phrase_heading.push_back(line);
    }
    v.line_class.push_back(class_id);
    v.line_phrase.push_back(phrase_id);
    v.never_matches.push_back(never);
  }
  finish_matcher(v.phrases);
  return v;
}

}  // namespace leafcite
