// The keyword list as an index run looks it up: every keyword line in byte
// order, whether a token can ever equal it, and the tables that the scan
// looks tokens up in.
//
// A line of one word is a class: its key is the word, or with
// --fold-plurals its S-stem (pagetext/plural_stem.h), and lines of the same key share
// one class, headed by the first of them in byte order. With
// --each-keyword, a line of several words separated by single blanks is
// looked for as a run of tokens (phrase_matcher.h), each word compared by
// its key; lines of the same keys share the first one's heading.
//
// A line can never match when the page text rules do not cut it into
// itself: it begins or ends with a character that is not a letter under the
// word rules in force, holds a --split-at character, or holds white space
// other than single blanks between words when --each-keyword is given, or
// any white space without it. A line of several words with --each-keyword
// is judged word by word.
#ifndef LEAFCITE_INDEX_VOCABULARY_H_
#define LEAFCITE_INDEX_VOCABULARY_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keyword_list.h"
#include "phrase_matcher.h"
#include "plural_stem.h"
#include "word_rules.h"
#include "word_table.h"

namespace leafcite {

// The options that change how tokens are matched. --terms-only and
// --subentries match the keyword lines as --each-keyword does; --terms-only
// also leaves out the runs of keywords.
struct match_rules {
  bool each_keyword = false;
  bool fold_plurals = false;
  bool display_case = false;
  bool terms_only = false;
};

struct index_vocabulary {
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};

  match_rules rules;
  std::vector<std::string> lines;          // every keyword line, in byte order
  std::vector<std::uint32_t> line_class;   // of each line: its class, or kNone
  std::vector<std::uint32_t> line_phrase;  // of each line: its phrase, or kNone
  std::vector<bool> never_matches;         // of each line

  page_text::word_table classes;           // the key of each class
  std::vector<std::string> class_heading;  // of each class

  page_text::word_table phrase_words;  // the keys of the words of phrase lines
  phrase_matcher phrases;
  std::vector<std::string> phrase_heading;  // of each phrase

  // The lower-case words whose spellings --display-case counts: the words of
  // every heading. A class's heading is one of them (class_spelled), so a
  // token spelled like its class's heading needs no second look-up.
  page_text::word_table spelled;
  std::vector<page_text::word_id> class_spelled;  // of each class, with --display-case
};

// True when no token, or run of tokens, can ever equal `line` under `rules`
// (see above).
bool can_never_match(std::string_view line, bool each_keyword, const page_text::word_rules& rules);

// The key under which a word is looked up: the word itself, or its S-stem
// (in `buffer`) with --fold-plurals. Inline: it is asked for every token,
// and most words do not end in "s".
inline std::string_view match_key(std::string_view word, bool fold_plurals, std::string& buffer) {
  if (!fold_plurals || word.size() <= 3 || word.back() != 's') return word;
  return page_text::s_stem(word, buffer);
}

// Builds the vocabulary of `keywords` under `rules`, the words cut as
// `word_rules` cut them.
index_vocabulary make_vocabulary(const keyword_list& keywords, const match_rules& rules,
                                 const page_text::word_rules& word_rules);

}  // namespace leafcite

#endif  // LEAFCITE_INDEX_VOCABULARY_H_
