// The typography of a PDF after poppler: the styled words chosen from a
// page's word boxes, the outline's pages found from its titles, and the
// terms' typographic counts, on data made from the input (font names,
// words and titles can be any bytes in a PDF).
//
// Input: a flag byte (bit 0x01 the Unicode word rules, 0x02 --split-at=-),
// then records separated by NUL bytes, each a kind byte and its text:
//   kind % 4 == 0   a new page
//   kind % 4 == 1   a word box on the page: the text up to the first '|' is
//                   its font name, the rest its text; size (kind >> 2) % 16
//                   + 6 points, on line (kind >> 6)
//   kind % 4 == 2   an outline item with this title, depth (kind >> 2) % 4
//   kind % 4 == 3   ignored
// Checked for every input:
//   - the styled words of a page are its boxes in order, each with a style
//     or larger, none continuing the page's first;
//   - every outline page is -1 or a page of the document, and the placed
//     items' pages never go back;
//   - a term's pages are in order and add up to its total (outline titles
//     without a page aside); the counts are the same when made again.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "outline_pages.h"
#include "page_fonts.h"
#include "page_text.h"
#include "term_typography.h"
#include "typography.h"
#include "word_rules.h"

namespace {

using page_text::page_typographic_counts;
using page_text::typographic_counts;

void check_counts(const page_text::term_typography& terms, const page_text::term_typography& again,
                  const std::string& key) {
  const typographic_counts total = terms.counts(key);
  FUZZ_CHECK(total == again.counts(key));
  typographic_counts sum;
  std::int64_t last = -1;
  for (const page_typographic_counts& page : terms.pages(key)) {
    FUZZ_CHECK(static_cast<std::int64_t>(page.page) > last);
    last = static_cast<std::int64_t>(page.page);
    sum.mono += page.counts.mono;
    sum.bold += page.counts.bold;
    sum.italic += page.counts.italic;
    sum.larger += page.counts.larger;
    sum.outline += page.counts.outline;
    sum.listing += page.counts.listing;
    sum.listing_block += page.counts.listing_block;
  }
  FUZZ_CHECK(sum.mono == total.mono && sum.bold == total.bold && sum.italic == total.italic &&
             sum.larger == total.larger && sum.outline <= total.outline &&
             sum.listing == total.listing && sum.listing_block == total.listing_block);
  FUZZ_CHECK(total.listing_block <= total.listing && total.listing <= total.mono);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned flags = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  std::vector<std::vector<page_text::word_box>> boxes(1);
  std::vector<std::vector<std::string>> texts(1);
  page_text::document_typography typography;
  std::size_t at = 0;
  while (at < input.size()) {
    std::size_t end = input.find('\0', at);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view record = input.substr(at, end - at);
    at = end + 1;
    if (record.empty()) continue;
    const auto kind = static_cast<unsigned char>(record[0]);
    const std::string_view text = record.substr(1);
    if (kind % 4 == 0) {
      boxes.emplace_back();
      texts.emplace_back();
    } else if (kind % 4 == 1) {
      const std::size_t bar = text.find('|');
      page_text::word_box box;
      box.font = std::string(text.substr(0, bar));
      box.length = bar == std::string_view::npos ? 1 : text.size() - bar - 1;
      box.size = (kind >> 2) % 16 + 6;
      box.x_min = static_cast<double>(boxes.back().size()) * 10;
      box.x_max = box.x_min + 8;
      box.y_min = (kind >> 6) * 20.0;
      box.y_max = box.y_min + box.size;
      boxes.back().push_back(box);
      texts.back().emplace_back(bar == std::string_view::npos ? std::string_view()
                                                              : text.substr(bar + 1));
    } else if (kind % 4 == 2) {
      typography.outline.push_back({std::string(text), (kind >> 2) % 4u, 99});
    }
  }

  std::vector<page_text::page_fonts> readings;
  for (std::size_t p = 0; p < boxes.size(); ++p) {
    readings.push_back(page_text::read_page_fonts(boxes[p]));
    std::size_t index = 0;
    for (page_text::styled_pick& pick : readings.back().picks) {
      FUZZ_CHECK(pick.index >= index && pick.index < boxes[p].size());
      index = pick.index + 1;
      pick.text = texts[p][pick.index];
    }
    // The edge lines' texts, as the PDF page source joins them.
    page_text::page_fonts& reading = readings.back();
    for (const auto& [range, text] : {std::pair{reading.first_line, &reading.edges.first},
                                      std::pair{reading.last_line, &reading.edges.last}}) {
      FUZZ_CHECK(range.first <= range.end && range.end <= boxes[p].size());
      for (std::size_t i = range.first; i < range.end; ++i) {
        if (i > range.first) text->push_back(' ');
        text->append(texts[p][i]);
      }
    }
  }
  page_text::finish_styled_words(readings, typography);
  FUZZ_CHECK(typography.pages.size() == boxes.size());
  FUZZ_CHECK(typography.edges.size() == boxes.size());
  for (const auto& page : typography.pages) {
    FUZZ_CHECK(page.empty() || !page.front().continues);
    for (const page_text::styled_word& word : page) {
      FUZZ_CHECK(word.style != page_text::font_style::body || word.larger);
      // Listing lines are all in a code font; a block is made of them.
      FUZZ_CHECK(!word.listing || word.style == page_text::font_style::mono);
      FUZZ_CHECK(!word.listing_block || word.listing);
    }
  }

  page_text::find_outline_pages(typography);
  std::int64_t last = -1;
  for (const page_text::outline_item& item : typography.outline) {
    FUZZ_CHECK(item.page >= -1 && item.page < static_cast<std::int64_t>(typography.pages.size()));
    if (item.page < 0) continue;
    FUZZ_CHECK(item.page >= last);
    last = item.page;
  }

  const page_text::word_rules rules =
      *page_text::make_word_rules((flags & 0x01) != 0, (flags & 0x02) != 0 ? "-" : "");
  const page_text::term_typography terms(typography, rules);
  const page_text::term_typography again(typography, rules);
  FUZZ_CHECK(terms.size() == again.size());
  // The keys of single tokens and of each styled word's raw text.
  std::string key;
  for (const auto& page : typography.pages) {
    for (const page_text::styled_word& word : page) {
      std::string raw = word.text;
      for (char& c : raw) c = static_cast<char>(page_text::to_lower(static_cast<unsigned char>(c)));
      key.clear();
      page_text::append_to_term_key(key, raw);
      check_counts(terms, again, key);
    }
  }
  for (const page_text::outline_item& item : typography.outline) {
    key.clear();
    page_text::append_to_term_key(key, item.title);
    check_counts(terms, again, key);
  }
  return 0;
}
