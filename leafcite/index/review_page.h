// The review page of --format=html: one self-contained HTML file in which a
// person goes through the keyword list row by row, sees where in the book
// each term lives, ticks, edits and saves the list again.
//
// The page is the template leafcite/index/review/page.html with the style
// (page.css) and the script (page.js) inline, both embedded at build time,
// and the data of the rows as JSON in a <script type="application/json">
// element. Its Content-Security-Policy forbids every request: the script
// and the style are allowed by their SHA-256 hashes, computed at build time
// from the same bytes that are embedded, and nothing else may load or run.
// Every piece of text from the document or the keyword list goes into the
// JSON only, escaped so that it can never end the element (`<`, `>` and `&`
// as \u escapes), and the script puts it into the page as text, never as
// markup.
#ifndef LEAFCITE_REVIEW_PAGE_H_
#define LEAFCITE_REVIEW_PAGE_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace leafcite {

// The line around one occurrence of a term, cut in three: the text before
// it, the occurrence itself, and the text after it.
struct review_context {
  std::uint64_t page = 0;  // index from 0
  std::string before;
  std::string match;
  std::string after;
};

// One row: one keyword line.
struct review_row {
  std::string line;                   // the keyword line as the list gives it
  std::string heading;                // as --display-case writes it
  std::vector<std::uint64_t> pages;   // the pages that hold the term, ascending, from 0
  std::vector<std::uint64_t> counts;  // of each of `pages`: its occurrences there
  std::string locators;               // as --index writes them: «iii, 4–7, A-2»
  std::vector<review_context> contexts;
};

// A top-level section of the document outline.
struct review_section {
  std::string title;
  std::uint64_t page = 0;  // index from 0
};

struct review_page {
  std::string book;                      // the name the book is shown under
  std::vector<std::string> page_labels;  // one per page of the text
  std::vector<review_section> sections;
  std::vector<review_row> rows;  // in the order of the keyword list
};

// Appends `text` to `out` as a JSON string: quoted, with `"`, `\`, the
// control characters, `<`, `>`, `&`, U+2028 and U+2029 escaped, and each
// byte that is not part of valid UTF-8 replaced by U+FFFD.
void append_json_string(std::string& out, std::string_view text);

// The JSON data of `page`, as the script of the page reads it.
std::string review_json(const review_page& page);

// The whole page for `page`.
std::string review_html(const review_page& page);

// Writes the page to `out`; false when a write failed.
bool write_review_page(std::FILE* out, const review_page& page);

}  // namespace leafcite

#endif  // LEAFCITE_REVIEW_PAGE_H_
