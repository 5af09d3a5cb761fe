/*
 * Turns a stream of word tokens into phrases with compressed page lists. The sink joins
 * neighbouring keywords into a run, and a token that is no keyword closes the run and hands it to
 * record_phrase, which interns the text and appends the page through add_page. Reading the lists
 * back decodes the stored gaps.
 */
#include "phrase_scanner.h"

#include <algorithm>

#include "page_tally.h"

namespace leafcite {

namespace {

// Low seven bits go out first, as for_each_page expects: 300 becomes 0xAC 0x02, and 0 still takes
// one byte.
void append_varint(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

// The scanner's state between two words, handed to scan_page_text.
struct phrase_sink {
  static constexpr bool kEveryWord = true;

  const keyword_list& keywords;
  keyword_pages& result;
  std::string phrase{};  // the current run, reused from run to run
  page_index page = 0;
  page_index phrase_page = 0;
  page_text::word_id last_added = page_text::kNoWord;

  void on_word(std::string_view token) {
    const page_text::word_id id =
        token.empty() ? page_text::kNoWord : page_text::find_word(keywords, token);
    if (id != page_text::kNoWord) {
      // Only the direct predecessor counts, so "index page index" keeps both ends.
      if (id == last_added) return;
      if (phrase.empty()) {
        phrase_page = page;
      } else {
        phrase.push_back(' ');
      }
      phrase.append(token);
      last_added = id;
    } else if (!phrase.empty()) {
      finish_run();
    }
  }

  void on_formfeed() { ++page; }

  page_text::page_tally tally{};
  void on_block(char* data, std::size_t size) { tally.add(data, size); }

  // The token added last is forgotten with its run, so that a keyword that
  // comes back after other words is recorded again on its new page.
  void finish_run() {
    // The starting page is used because `page` may have moved on since. Starts never decrease
    // within a scan, which gives add_page its ascending order.
    record_phrase(result, phrase, phrase_page);
    phrase.clear();
    last_added = page_text::kNoWord;
  }
};

}  // namespace

void add_page(page_list& list, page_index page) {
  // Emptiness is tested on gaps, since last is 0 both for a new list and after page 0. Pages 0, 0,
  // 128 store 0x00, nothing, then 0x80 0x01.
  if (list.gaps.empty()) {
    append_varint(list.gaps, page);
  } else if (page != list.last) {
    append_varint(list.gaps, page - list.last);
  } else {
    return;
  }
  list.last = page;
}

std::vector<page_index> page_indexes(const page_list& list) {
  std::vector<page_index> pages;
  for_each_page(list, [&pages](page_index page) { pages.push_back(page); });
  return pages;
}

void record_phrase(keyword_pages& result, std::string_view phrase, page_index page) {
  const page_text::word_id id = page_text::intern_word(result.phrases, phrase);
  // An id equal to the size marks a new phrase, so pages grows in step with the ids.
  if (id == result.pages.size()) result.pages.emplace_back();
  add_page(result.pages[id], page);
}

std::vector<page_text::word_id> sorted_phrases(const keyword_pages& result) {
  std::vector<page_text::word_id> ids(page_text::word_count(result.phrases));
  for (page_text::word_id id = 0; id < ids.size(); ++id) ids[id] = id;
  // std::string_view compares char_traits<char>, which orders bytes as
  // unsigned char.
  std::sort(ids.begin(), ids.end(), [&result](page_text::word_id a, page_text::word_id b) {
    return page_text::word_text(result.phrases, a) < page_text::word_text(result.phrases, b);
  });
  return ids;
}

page_text::read_status scan_keyword_phrases(int fd, keyword_pages& result,
                                            const keyword_list& keywords, std::size_t block_size,
                                            const page_text::word_rules& rules,
                                            std::string_view lead) {
  phrase_sink sink{keywords, result};
  const page_text::read_status status =
      page_text::scan_page_text(fd, sink, rules, block_size, lead);
  // A text ending in a keyword leaves its run open, with no later token to close it.
  if (!sink.phrase.empty()) sink.finish_run();
  // Assigned, not added: phrases accumulate over scans, but this count is the latest scan's.
  result.text_pages = sink.tally.pages();
  return status;
}

}  // namespace leafcite
