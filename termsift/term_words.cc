/*
 * Reduces English plurals to a stem and recognises common function words and number words. The two
 * stemming overloads share one chain of rules, and the form it reports lets append_plural_form
 * rebuild the word from its stem. The list look-ups do not depend on the stemming: each is a
 * length test followed by a binary search in a sorted constant array. Comparison is by byte, so a
 * word has to be in lower case to match.
 */
#include "term_words.h"

#include <algorithm>
#include <array>

namespace termsift {

namespace {

// The size test comes first because the subtraction is unsigned and would wrap for a word shorter
// than `end`.
bool ends_with(std::string_view word, std::string_view end) {
  return word.size() >= end.size() && word.substr(word.size() - end.size()) == end;
}

// Both lists in byte order, for a binary search.
constexpr std::array<std::string_view, 169> kFunctionWords = {
    "about",     "above",   "after",   "again",      "against", "all",      "almost",    "also",
    "although",  "always",  "am",      "among",      "an",      "any",      "anyone",    "anything",
    "are",       "around",  "as",      "at",         "be",      "because",  "been",      "before",
    "being",     "below",   "between", "both",       "but",     "by",       "can",       "cannot",
    "could",     "did",     "do",      "does",       "doing",   "done",     "down",      "during",
    "each",      "eg",      "either",  "else",       "etc",     "even",     "ever",      "every",
    "few",       "from",    "further", "had",        "has",     "have",     "having",    "he",
    "her",       "here",    "hers",    "herself",    "him",     "himself",  "his",       "how",
    "however",   "ie",      "if",      "into",       "it",      "its",      "itself",    "just",
    "least",     "less",    "like",    "may",        "me",      "might",    "more",      "most",
    "much",      "must",    "my",      "myself",     "neither", "never",    "no",        "nor",
    "not",       "now",     "off",     "often",      "on",      "once",     "only",      "onto",
    "or",        "other",   "others",  "otherwise",  "our",     "ours",     "ourselves", "out",
    "over",      "own",     "per",     "perhaps",    "quite",   "rather",   "really",    "same",
    "shall",     "she",     "should",  "since",      "so",      "some",     "such",      "than",
    "their",     "theirs",  "them",    "themselves", "then",    "there",    "therefore", "these",
    "they",      "this",    "those",   "though",     "through", "thus",     "too",       "under",
    "unless",    "until",   "up",      "upon",       "us",      "very",     "via",       "we",
    "well",      "were",    "what",    "whatever",   "when",    "whenever", "where",     "whereas",
    "whether",   "which",   "while",   "who",        "whom",    "whose",    "why",       "will",
    "within",    "without", "would",   "yet",        "you",     "your",     "yours",     "yourself",
    "yourselves"};
// The declared size must equal the number of words: one too few would leave an empty view at the
// end, which breaks the order the search relies on.
constexpr std::array<std::string_view, 42> kNumberWords = {
    "billion", "eight",    "eighteen", "eighth",    "eighty",   "eleven",  "fifteen",
    "fifth",   "fifty",    "first",    "five",      "forty",    "four",    "fourteen",
    "fourth",  "hundred",  "million",  "nine",      "nineteen", "ninety",  "ninth",
    "one",     "second",   "seven",    "seventeen", "seventh",  "seventy", "six",
    "sixteen", "sixth",    "sixty",    "ten",       "tenth",    "third",   "thirteen",
    "thirty",  "thousand", "three",    "twelve",    "twenty",   "two",     "zero"};

template <std::size_t n>
bool listed(const std::array<std::string_view, n>& words, std::string_view word) {
  return std::binary_search(words.begin(), words.end(), word);
}

}  // namespace

// "queries" is built in `buffer` as "query", so that view holds only until `buffer` changes;
// "files" gives "file", a view into `word`.
std::string_view s_stem(std::string_view word, std::string& buffer, plural_form& form) {
  form = plural_form::same;
  if (word.size() <= 3) return word;
  // At least four bytes are left by now, so something stands before "ies": "dies" gives "dy".
  if (ends_with(word, "ies") && !ends_with(word, "eies") && !ends_with(word, "aies")) {
    buffer.assign(word.substr(0, word.size() - 3));
    buffer += 'y';
    form = plural_form::y_to_ies;
    return buffer;
  }
  // Only the "s" goes, so "boxes" gives "boxe"; "shoes" fails this test but loses its "s" by the
  // next one.
  const bool es = ends_with(word, "es") && !ends_with(word, "aes") && !ends_with(word, "ees") &&
                  !ends_with(word, "oes");
  if (es || (ends_with(word, "s") && !ends_with(word, "us") && !ends_with(word, "ss"))) {
    form = plural_form::add_s;
    return word.substr(0, word.size() - 1);
  }
  // Words such as "status" and "glass" get here and keep their final "s".
  return word;
}

std::string_view s_stem(std::string_view word, std::string& buffer) {
  plural_form form;
  return s_stem(word, buffer, form);
}

// The reverse of s_stem. For y_to_ies the last byte of the stem is cut without a look at it:
// "entry" becomes "entr", then "entries".
void append_plural_form(std::string& out, std::string_view stem, plural_form form) {
  switch (form) {
    case plural_form::same:
      out += stem;
      break;
    case plural_form::add_s:
      out += stem;
      out += 's';
      break;
    case plural_form::y_to_ies:
      out += stem.substr(0, stem.size() - 1);
      out += "ies";
      break;
  }
}

// The longest listed words, such as "themselves", have ten bytes; a longer addition to the list
// needs a higher limit here, or it is never found.
bool is_function_word(std::string_view word) {
  return word.size() <= 10 && listed(kFunctionWords, word);
}

// Nine bytes is the length of "seventeen", the longest entry.
bool is_number_word(std::string_view word) {
  return word.size() <= 9 && listed(kNumberWords, word);
}

}  // namespace termsift
