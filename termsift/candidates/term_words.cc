/*
 * Tells whether a word is a common function word or a number written out, by looking it up in two
 * fixed tables. Both tests take the same path: a length check turns away words longer than the
 * longest entry, then a binary search compares bytes. Nothing here folds case, so callers have to
 * pass lower-case words: "you" is found and "You" is not.
 */
#include "term_words.h"

#include <algorithm>
#include <array>

namespace termsift {

namespace {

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
// The declared size has to equal the number of entries. With a larger one the rest would be empty
// strings at the end, out of byte order, and the search could miss words that are listed. Byte
// order goes letter by letter, hence "eighteen", "eighth", "eighty".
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

// The limit of 10 is the length of "themselves" and "yourselves", the longest entries. A longer
// word added to the table would not be found until the limit is raised too. An empty word passes
// the length check but matches no entry.
bool is_function_word(std::string_view word) {
  return word.size() <= 10 && listed(kFunctionWords, word);
}

// The limit here is 9, the length of "seventeen".
bool is_number_word(std::string_view word) {
  return word.size() <= 9 && listed(kNumberWords, word);
}

}  // namespace termsift
