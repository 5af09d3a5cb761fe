// The contexts of a row of the review page: up to three lines of the text
// around occurrences of its term, on the first page that holds it, on the
// page where it is densest, and on one more page, the one farthest from
// those two.
//
// On each chosen page the first occurrence is cut out: the term's words as
// consecutive word tokens (a raw word with the bytes that are not letters
// cut from both ends, compared in lower case, under --fold-plurals by their
// S-stems, under --unicode normalised), with about 80 characters of the text
// around it, line ends and runs of white space as single blanks, cut at
// white space.
#ifndef LEAFCITE_REVIEW_CONTEXTS_H_
#define LEAFCITE_REVIEW_CONTEXTS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "review_page.h"
#include "word_rules.h"

namespace leafcite {

// The pages whose contexts a row shows, in page order: up to three of
// `pages` (ascending) with their `counts`, as described above.
std::vector<std::uint64_t> context_pages(const std::vector<std::uint64_t>& pages,
                                         const std::vector<std::uint64_t>& counts);

// The context of the first occurrence of `term` (a keyword line in lower
// case) in `page_text`, the text of page `page`; nothing when it holds none.
bool find_context(std::string_view page_text, std::uint64_t page, std::string_view term,
                  bool fold_plurals, const page_text::word_rules& rules, review_context& context);

// The text of each page of `text`, split at its formfeeds (the formfeeds
// left out); a text that does not end in a formfeed has one page more.
std::vector<std::string_view> split_pages(std::string_view text);

// A word token of a page, with where it stands in the page's text.
struct token_span {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string key;  // as the term's words are compared
};

// The contexts of one text, its pages cut into tokens once each, when a
// context is first asked of them: the rows share the pages they look at.
class context_finder {
 public:
  // `text` must outlive the finder.
  context_finder(std::string_view text, bool fold_plurals, const page_text::word_rules& rules);

  // As find_context, on page `page` of the text.
  bool find(std::uint64_t page, std::string_view term, review_context& context);

 private:
  std::vector<std::string_view> pages_;
  std::vector<std::vector<token_span>> tokens_;  // of each page, once cut
  std::vector<bool> cut_;
  bool fold_plurals_;
  const page_text::word_rules& rules_;
};

}  // namespace leafcite

#endif  // LEAFCITE_REVIEW_CONTEXTS_H_
