// How often each term stands out in a PDF's typography (typography.h): its
// occurrences set in a code font, bold, italic, larger than the body, and
// in outline titles, over the document and page by page. What the ranking
// of candidates and the choice of locators read beside their counts of the
// page text.
//
// The styled words are cut into raw words and tokens by the word rules of
// the page text (word_rules.h: the byte rules or the Unicode rules, with
// the characters of --split-at), so that a token here is the token that
// the page text gives for the same word. A term occurs in the typography
// as a run of one to kMaxTermWords tokens that stand next to each other
// within one phrase (styled words joined by `continues`, or one title of
// the outline), not cut by punctuation: a raw word with bytes before its
// first letter begins a new run, one with bytes after its last letter ends
// the run after its token, and a raw word without a letter ends it. Every
// run is counted, whatever its words; the callers look up the terms they
// have. A phrase on a running head or foot counts for nothing: on a page's
// first (last) line with a letter when that line's key (line_key of
// running_heads.h, under the same word rules) is not empty and equals the
// key of the first (last) line of a page one or two pages away, as the
// running-heads finder judges the lines of page text.
//
// A term is looked up by its key (term_key): the S-stems of its tokens
// (plural_stem.h), joined by one blank, so that the forms of a term count
// together as the candidates report counts them. A caller makes the key
// from the tokens of any form of its term with term_key, stop words among
// them, whatever keys it keeps for them itself.
#ifndef PAGETEXT_TERM_TYPOGRAPHY_H_
#define PAGETEXT_TERM_TYPOGRAPHY_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "typography.h"
#include "word_rules.h"

namespace page_text {

inline constexpr std::size_t kMaxTermWords = 4;

// Occurrences of a term. An occurrence in a style counts once in its
// style (the style of its first word; the words of a phrase share it) and,
// when its words are larger, once in `larger` too; one in a code font on a
// line all in a code font (a listing line) once in `listing` too, and
// when that line stands next to another listing line once in
// `listing_block` as well.
struct typographic_counts {
  std::uint32_t mono = 0;
  std::uint32_t bold = 0;
  std::uint32_t italic = 0;
  std::uint32_t larger = 0;
  std::uint32_t outline = 0;        // in titles of the outline
  std::uint32_t listing = 0;        // of `mono`, those on listing lines
  std::uint32_t listing_block = 0;  // of `listing`, those in blocks of them
  bool operator==(const typographic_counts&) const = default;
};

// The counts of a term on one page (from 0, as the page text numbers them).
// An outline title counts on the page its item points to; one that points
// to no page counts in the document's total alone.
struct page_typographic_counts {
  std::uint64_t page = 0;
  typographic_counts counts;
  bool operator==(const page_typographic_counts&) const = default;
};

// The key of a term whose word tokens are `tokens`: their S-stems joined by
// one blank.
std::string term_key(std::span<const std::string_view> tokens);

// Appends the S-stem of `token` to the key `key`, after a blank unless the
// key is empty: term_key one token at a time.
void append_to_term_key(std::string& key, std::string_view token);

// The typographic counts of every term of a document.
class term_typography {
 public:
  // No typography (page text that is not a PDF): every count is zero.
  term_typography() = default;

  // Counts every term of `typography`, cut by `rules`.
  term_typography(const document_typography& typography, const word_rules& rules);

  // The counts of the term with the key `key` over the document.
  typographic_counts counts(std::string_view key) const;

  // The same page by page, in page order; pages where the term does not
  // stand out are left out.
  std::span<const page_typographic_counts> pages(std::string_view key) const;

  // True when no term stands out anywhere.
  bool empty() const { return terms_.empty(); }

  // The number of terms (keys) that stand out somewhere.
  std::size_t size() const { return terms_.size(); }

 private:
  struct term_entry {
    typographic_counts total;
    std::size_t first = 0;  // its pages in pages_, from `first`, `count` of them
    std::size_t count = 0;
  };
  struct key_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
      return std::hash<std::string_view>{}(key);
    }
  };
  std::unordered_map<std::string, term_entry, key_hash, std::equal_to<>> terms_;
  std::vector<page_typographic_counts> pages_;
};

}  // namespace page_text

#endif  // PAGETEXT_TERM_TYPOGRAPHY_H_
