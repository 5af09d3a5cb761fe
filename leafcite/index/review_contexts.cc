/*
 * Picks the pages on which a term is shown and cuts out the text around it there. A page is broken
 * into word tokens that carry their byte offsets and a comparison key, the term is broken into
 * keys through the same match_key, and the first run of tokens with equal keys marks the place to
 * cut. find_context makes the tokens anew on each call, while context_finder keeps those of a page
 * for later terms; both hand them to context_in.
 */
#include "review_contexts.h"

#include <algorithm>
#include <string>

#include "index_vocabulary.h"
#include "page_text.h"
#include "unicode_rules.h"

namespace leafcite {

namespace {

// The budget for the occurrence and both sides together, counted in bytes, so text with multi-byte
// characters shows fewer characters.
constexpr std::size_t kContextBytes = 80;

bool is_split_byte(unsigned char c, const page_text::word_rules& rules) {
  return std::find(rules.split_bytes.begin(), rules.split_bytes.end(), c) !=
         rules.split_bytes.end();
}

bool is_space(unsigned char c, const page_text::word_rules& rules) {
  return page_text::is_white_space(c) || is_split_byte(c, rules);
}

// Under the Unicode rules every byte of a multi-byte character counts as a
// letter here: close enough to find the occurrence that the scan found.
bool is_letter(unsigned char c, bool unicode) {
  return page_text::is_letter(c) || (unicode && c >= 0x80);
}

// The same folding must be used here and in term_keys, or equal words get different keys. The
// result is copied into a string, since the buffers given to match_key end with this call.
std::string token_key(std::string_view word, bool fold_plurals, bool unicode) {
  std::string lowered;
  if (unicode) {
    lowered = page_text::normalise_text(word);
  } else {
    lowered.assign(word);
    for (char& c : lowered) {
      c = static_cast<char>(page_text::to_lower(static_cast<unsigned char>(c)));
    }
  }
  std::string stem;
  return std::string(match_key(lowered, fold_plurals, stem));
}

// The word tokens of `text`, with where they stand.
std::vector<token_span> tokens(std::string_view text, bool fold_plurals,
                               const page_text::word_rules& rules) {
  std::vector<token_span> out;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    while (i < n && is_space(static_cast<unsigned char>(text[i]), rules)) ++i;
    const std::size_t raw_begin = i;
    while (i < n && !is_space(static_cast<unsigned char>(text[i]), rules)) ++i;
    // Offsets are trimmed rather than the text, so "(Entries)" yields a token that spans just
    // Entries but still points into the page.
    std::size_t begin = raw_begin;
    std::size_t end = i;
    while (begin < end && !is_letter(static_cast<unsigned char>(text[begin]), rules.unicode)) {
      ++begin;
    }
    while (end > begin && !is_letter(static_cast<unsigned char>(text[end - 1]), rules.unicode)) {
      --end;
    }
    // A raw word without a letter leaves no token, so "wick -- tube" gives two neighbouring tokens
    // and matches the term "wick tube".
    if (begin < end) {
      out.push_back(
          {begin, end, token_key(text.substr(begin, end - begin), fold_plurals, rules.unicode)});
    }
  }
  return out;
}

// Words are not lowered here, so the term must come in lower case.
std::vector<std::string> term_keys(std::string_view term, bool fold_plurals) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start <= term.size()) {
    std::size_t blank = term.find(' ', start);
    if (blank == std::string_view::npos) blank = term.size();
    // Two blanks in a row, or one at either end, would give an empty key that no token can equal;
    // such gaps are skipped.
    if (blank > start) {
      std::string stem;
      keys.emplace_back(match_key(term.substr(start, blank - start), fold_plurals, stem));
    }
    start = blank + 1;
  }
  return keys;
}

// `text` with each run of white space as one blank.
std::string squeezed(std::string_view text) {
  // A run at either end stays as one blank, which context_in relies on to keep the term apart from
  // its neighbours.
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (page_text::is_white_space(static_cast<unsigned char>(c))) {
      blank = true;
      continue;
    }
    if (blank) out.push_back(' ');
    blank = false;
    out.push_back(c);
  }
  if (blank) out.push_back(' ');
  return out;
}

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// For pages 1, 5, 6, 40 with counts 1, 1, 9, 1 the first page is 1 and the densest 6; the
// distances to the nearer of these are 0, 1, 0 and 34, so 40 joins them.
std::vector<std::uint64_t> context_pages(const std::vector<std::uint64_t>& pages,
                                         const std::vector<std::uint64_t>& counts) {
  std::vector<std::uint64_t> chosen;
  if (pages.empty()) return chosen;
  chosen.push_back(pages.front());
  std::size_t densest = 0;
  for (std::size_t i = 1; i < pages.size() && i < counts.size(); ++i) {
    // A tie keeps the earlier page, and when the first page is itself the densest it is not added
    // twice.
    if (counts[i] > counts[densest]) densest = i;
  }
  if (densest != 0) chosen.push_back(pages[densest]);
  std::uint64_t best = 0;
  std::uint64_t best_distance = 0;
  for (const std::uint64_t page : pages) {
    std::uint64_t distance = ~std::uint64_t{0};
    for (const std::uint64_t c : chosen) {
      distance = std::min(distance, page > c ? page - c : c - page);
    }
    // A page already chosen has distance 0 and can never win here, so the result holds no
    // duplicates as long as the pages are distinct.
    if (distance > best_distance) {
      best_distance = distance;
      best = page;
    }
  }
  if (best_distance > 0) chosen.push_back(best);
  // The farthest page may lie before the densest one, so page order has to be restored.
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

namespace {

// The context is written just when a match is found; on false it keeps what it held.
bool context_in(std::string_view text, const std::vector<token_span>& words, std::uint64_t page,
                std::string_view term, bool fold_plurals, review_context& context) {
  const std::vector<std::string> keys = term_keys(term, fold_plurals);
  if (keys.empty()) return false;
  // Written as a sum because words.size() - keys.size() would wrap around on a page with fewer
  // tokens than the term has words.
  for (std::size_t i = 0; i + keys.size() <= words.size(); ++i) {
    bool match = true;
    for (std::size_t k = 0; k < keys.size() && match; ++k) match = words[i + k].key == keys[k];
    if (!match) continue;
    const std::size_t begin = words[i].begin;
    const std::size_t end = words[i + keys.size() - 1].end;
    // "lamp" takes 4 of the 80 bytes and leaves 38 for each side; an occurrence of 80 bytes or
    // more is shown whole with no room around it.
    const std::size_t room = end - begin >= kContextBytes ? 0 : (kContextBytes - (end - begin)) / 2;
    // Cut at white space where there is some near the edge, else between
    // characters.
    std::size_t from = begin > room ? begin - room : 0;
    if (from > 0) {
      // The search runs forward, towards the term, so the side can shrink but never exceed its
      // room.
      const std::size_t space = text.find_first_of(" \t\n\r\v\f", from);
      if (space != std::string_view::npos && space < begin) {
        from = space;
      } else {
        while (from < begin && is_continuation(text[from])) ++from;
      }
    }
    std::size_t to = std::min(text.size(), end + room);
    if (to < text.size()) {
      const std::size_t space = text.find_last_of(" \t\n\r\v\f", to);
      // White space directly at end does not count, as a cut there would leave nothing after the
      // term.
      if (space != std::string_view::npos && space > end) {
        to = space;
      } else {
        while (to > end && is_continuation(text[to])) --to;
      }
    }
    context.page = page;
    std::string before = squeezed(text.substr(from, begin - from));
    std::string after = squeezed(text.substr(end, to - end));
    // The blank on the side of the term stays; the outer ones go.
    if (!before.empty() && before.front() == ' ') before.erase(0, 1);
    if (!after.empty() && after.back() == ' ') after.pop_back();
    if (from > 0) before.insert(0, "\xE2\x80\xA6");
    if (to < text.size()) after += "\xE2\x80\xA6";
    context.before = std::move(before);
    // The words of a term may stand on two lines, so the occurrence is squeezed too.
    context.match = squeezed(text.substr(begin, end - begin));
    context.after = std::move(after);
    return true;
  }
  return false;
}

}  // namespace

bool find_context(std::string_view text, std::uint64_t page, std::string_view term,
                  bool fold_plurals, const page_text::word_rules& rules, review_context& context) {
  return context_in(text, tokens(text, fold_plurals, rules), page, term, fold_plurals, context);
}

// pages_ is declared first and so is ready when its size sets that of tokens_ and cut_. rules_ is
// a reference, so the rules must outlive the finder just as the text must.
context_finder::context_finder(std::string_view text, bool fold_plurals,
                               const page_text::word_rules& rules)
    : pages_(split_pages(text)),
      tokens_(pages_.size()),
      cut_(pages_.size(), false),
      fold_plurals_(fold_plurals),
      rules_(rules) {}

bool context_finder::find(std::uint64_t page, std::string_view term, review_context& context) {
  if (page >= pages_.size()) return false;
  const auto p = static_cast<std::size_t>(page);
  // A flag of its own is needed, because a page without words has an empty token list even after
  // it was cut.
  if (!cut_[p]) {
    tokens_[p] = tokens(pages_[p], fold_plurals_, rules_);
    cut_[p] = true;
  }
  return context_in(pages_[p], tokens_[p], page, term, fold_plurals_, context);
}

// The pages are views into the text, and an empty text has none. Two formfeeds in a row give an
// empty page, which keeps later page numbers right.
std::vector<std::string_view> split_pages(std::string_view text) {
  std::vector<std::string_view> pages;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t formfeed = text.find('\f', start);
    if (formfeed == std::string_view::npos) formfeed = text.size();
    pages.push_back(text.substr(start, formfeed - start));
    start = formfeed + 1;
  }
  return pages;
}

}  // namespace leafcite
