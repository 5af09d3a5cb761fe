// The checks of leafcite's index options: one option set chosen by bytes of
// the input, run through the index scan, and these invariants:
//   - (check_matching) running heads within their lines; no heading twice,
//     every entry with pages, ascending; with --each-keyword, every keyword
//     line that occurs has its line, and (without the options that skip
//     text or fold words) a line of one word has exactly the pages on
//     which a token equals it;
//   - (check_formats) tsv starts with the byte-order mark, idx has one line
//     per page of every entry;
//   - (check_entry_options) --terms-only and --subentries keep theirs
//     (entry_checks.h);
//   - (fuzz_locators) every locator of --ranges=N expands to exactly the
//     labels of the locators without ranges, adjacent equal labels taken
//     once; a range stands for at least N labels, from its first to its
//     last.
#ifndef FUZZ_INDEX_CHECKS_H_
#define FUZZ_INDEX_CHECKS_H_

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entry_checks.h"
#include "fuzz_support.h"
#include "index_formats.h"
#include "index_scanner.h"
#include "index_vocabulary.h"
#include "locator_ranges.h"
#include "page_filter.h"
#include "plain_rules.h"
#include "running_heads.h"
#include "subentries.h"

namespace fuzz {

// Labels in short ranges of changing styles and prefixes, numbering that
// starts again and labels that repeat, for `pages` pages.
inline leafcite::page_labels mixed_labels(unsigned char byte, std::uint64_t pages) {
  using leafcite::number_style;
  const number_style styles[] = {number_style::decimal, number_style::lower_roman,
                                 number_style::upper_letters, number_style::no_number,
                                 number_style::lower_letters};
  leafcite::page_labels labels;
  const std::uint64_t length = (byte >> 1) % 4 + 1;
  std::int32_t next = 1;
  for (std::uint64_t first = 0, k = 0; first < pages; first += length, ++k) {
    const std::uint64_t count = first + length <= pages ? length : pages - first;
    const number_style style = styles[(k + (byte >> 3)) % 5];
    const std::string prefix = (k + byte) % 3 == 0 ? "A-" : "";
    if ((k + (byte >> 4)) % 2 == 0) next = 1;  // a restart
    labels.push_back({first, count, next, style, prefix});
    next += static_cast<std::int32_t>(count);
  }
  return labels;
}

// The labels of the locators of `pages`, as make_locators names them.
inline std::vector<std::string> names(const std::vector<leafcite::page_index>& pages,
                                      const leafcite::page_naming& naming) {
  std::vector<std::string> out;
  for (const leafcite::page_index page : pages) {
    out.push_back(leafcite::page_name(naming, page).value_or("ERROR"));
  }
  return out;
}

// `labels` with neighbouring equal labels taken once (ERROR never merges).
inline std::vector<std::string> once(const std::vector<std::string>& labels) {
  std::vector<std::string> out;
  for (const std::string& label : labels) {
    if (!out.empty() && out.back() == label && label != "ERROR") continue;
    out.push_back(label);
  }
  return out;
}

inline void check_ranges(const std::vector<leafcite::page_index>& pages,
                         const leafcite::page_naming& naming, std::uint64_t n) {
  const std::vector<leafcite::locator> ranged = leafcite::make_locators(pages, naming, n);
  std::vector<std::string> expanded;
  std::size_t next = 0;  // the first page not yet covered
  for (const leafcite::locator& l : ranged) {
    if (l.missing) {
      FUZZ_CHECK(!l.range && l.first == "ERROR");
      expanded.push_back("ERROR");
      continue;
    }
    // Locators come in page order, so the pages they cover are found from
    // where the one before ended.
    std::vector<leafcite::page_index> covered;
    while (next < pages.size() && pages[next] < l.first_page) ++next;
    for (; next < pages.size() && pages[next] <= l.last_page; ++next)
      covered.push_back(pages[next]);
    const std::vector<std::string> labels = once(names(covered, naming));
    FUZZ_CHECK(!labels.empty());
    FUZZ_CHECK(labels.front() == l.first);
    if (l.range) {
      FUZZ_CHECK(labels.back() == l.last && labels.size() == l.labels && l.labels >= n);
    } else {
      FUZZ_CHECK(labels.size() == 1);
    }
    expanded.insert(expanded.end(), labels.begin(), labels.end());
  }
  FUZZ_CHECK(once(expanded) == once(names(pages, naming)));
  // Without labels a range is a run of consecutive page numbers.
  if (!naming.labels_valid) {
    for (const leafcite::locator& l : ranged) {
      if (l.range) {
        FUZZ_CHECK(std::stoull(l.last) - std::stoull(l.first) + 1 == l.labels);
      }
    }
  }
}

// One index run: the options of an option byte and an entry byte, and
// what leafcite's index path makes of a text under them.
struct index_run {
  leafcite::options o;
  bool each = false;  // keyword lines matched as --each-keyword matches them
  std::uint64_t range_length = 0;
  leafcite::byte_spans heads;
  leafcite::index_vocabulary vocabulary;
  leafcite::index_scan_result result;
  std::vector<leafcite::index_entry> entries;
};

// The option byte chooses --skip-running-heads (bit 0), --each-keyword (1),
// --stop-at-punctuation (2), --fold-plurals (3), --display-case (4),
// --skip-pages (5) and the range length (bits 6 and 7); `entry_byte` adds
// --terms-only (bit 0) and --subentries (bit 1) when `entries` is set.
inline index_run run_index(std::string_view text, const leafcite::keyword_list& keywords,
                           unsigned char option_byte, unsigned char entry_byte, bool entries,
                           std::size_t block_size, memory_file& text_file) {
  index_run run;
  leafcite::options& o = run.o;
  o.skip_running_heads = (option_byte & 1u) != 0;
  o.each_keyword = (option_byte & 2u) != 0;
  o.stop_at_punctuation = (option_byte & 4u) != 0;
  o.fold_plurals = (option_byte & 8u) != 0;
  o.display_case = (option_byte & 16u) != 0;
  if ((option_byte & 32u) != 0) o.skip_pages = {{1, 1}};
  o.terms_only = entries && (entry_byte & 1u) != 0;
  o.subentries = entries && (entry_byte & 2u) != 0;
  // Both match the keyword lines as --each-keyword does.
  run.each = o.each_keyword || o.terms_only || o.subentries;
  run.range_length = option_byte >> 6 == 0 ? 0 : (option_byte >> 6) + 1;

  if (o.skip_running_heads) {
    FUZZ_CHECK(page_text::find_running_heads(text_file.fill(text), {}, run.heads, block_size) ==
               page_text::read_status::ok);
  }
  run.vocabulary = leafcite::make_vocabulary(
      keywords, {run.each, o.fold_plurals, o.display_case, o.terms_only}, {});
  leafcite::page_filter filter(o.skip_pages, run.heads);
  FUZZ_CHECK(leafcite::scan_index(text_file.fill(text), run.vocabulary, o.stop_at_punctuation, {},
                                  filter, run.result, block_size) == page_text::read_status::ok);
  run.entries = leafcite::index_entries(run.vocabulary, run.result);
  if (o.subentries)
    run.entries = leafcite::arrange_subentries(run.vocabulary, std::move(run.entries));
  return run;
}

// The checks of what is matched: running heads within their lines, no
// heading twice, pages ascending, and with --each-keyword every keyword line
// that occurs has its line (against a plain scan when no option skips text
// or folds words).
inline void check_matching(std::string_view text, const index_run& run) {
  const leafcite::options& o = run.o;
  const leafcite::index_vocabulary& vocabulary = run.vocabulary;
  const std::vector<leafcite::index_entry>& entries = run.entries;
  for (std::size_t i = 0; i < run.heads.size(); ++i) {
    const auto& head = run.heads[i];
    FUZZ_CHECK(head.first <= head.last && head.last < text.size());
    FUZZ_CHECK(i == 0 || run.heads[i - 1].last < head.first);
    for (std::uint64_t b = head.first; b <= head.last; ++b) {
      FUZZ_CHECK(text[b] != '\n' && text[b] != '\f');
    }
  }

  // No heading twice; pages ascending.
  std::map<std::string, std::vector<leafcite::page_index>> by_heading;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!o.subentries) FUZZ_CHECK(i == 0 || entries[i - 1].heading < entries[i].heading);
    FUZZ_CHECK(!entries[i].pages.empty());
    for (std::size_t k = 1; k < entries[i].pages.size(); ++k) {
      FUZZ_CHECK(entries[i].pages[k - 1] < entries[i].pages[k]);
    }
    if (!o.display_case) FUZZ_CHECK(entries[i].display == entries[i].heading);
    by_heading[entries[i].heading] = entries[i].pages;
  }

  // Every keyword line that occurs has its line.
  if (!run.each) return;
  for (std::size_t i = 0; i < vocabulary.lines.size(); ++i) {
    const std::uint32_t c = vocabulary.line_class[i];
    const std::uint32_t p = vocabulary.line_phrase[i];
    if (c != leafcite::index_vocabulary::kNone && run.result.class_found[c] != 0) {
      FUZZ_CHECK(by_heading.count(vocabulary.class_heading[c]) != 0);
    }
    if (p != leafcite::index_vocabulary::kNone && run.result.phrase_found[p] != 0) {
      FUZZ_CHECK(by_heading.count(vocabulary.phrase_heading[p]) != 0);
    }
  }
  if (o.skip_running_heads || !o.skip_pages.empty() || o.fold_plurals) return;
  // Against a plain scan: the pages on which a token equals each line.
  std::map<std::string, std::set<leafcite::page_index>> occurs;
  leafcite::page_index page = 0;
  plain::for_each_raw_word(plain::read_as_text(text), [&](const std::string& token, int c) {
    if (!token.empty()) occurs[token].insert(page);
    if (c == '\f') ++page;
  });
  for (std::size_t i = 0; i < vocabulary.lines.size(); ++i) {
    if (vocabulary.line_class[i] == leafcite::index_vocabulary::kNone) continue;
    const auto it = occurs.find(vocabulary.lines[i]);
    const auto entry = by_heading.find(vocabulary.lines[i]);
    FUZZ_CHECK((it == occurs.end()) == (entry == by_heading.end()));
    if (it != occurs.end()) {
      FUZZ_CHECK(std::vector<leafcite::page_index>(it->second.begin(), it->second.end()) ==
                 entry->second);
    }
  }
}

// Page numbers, so that no page lacks a label and no message is written.
inline const leafcite::page_naming& numbered_pages() {
  static const leafcite::page_labels labels;
  static const leafcite::page_naming numbered{labels, false, 0};
  return numbered;
}

// The checks of --terms-only and --subentries (entry_checks.h).
inline void check_entry_options(std::string_view text, const index_run& run) {
  check_entries(text, run.vocabulary, run.entries, run.o.terms_only, run.o.subentries,
                numbered_pages());
}

// The checks of the files for indexing programs, with the run's range
// length: tsv starts with the byte-order mark, idx has one line per page of
// every entry.
inline void check_formats(const index_run& run) {
  // The ranges of every entry's pages are fuzz_locators'.
  std::uint64_t references = 0;
  for (const leafcite::index_entry& entry : run.entries) references += entry.pages.size();
  captured_output tsv;
  FUZZ_CHECK(leafcite::write_index(tsv.stream(), run.entries, numbered_pages(), run.range_length,
                                   leafcite::output_format::tsv));
  FUZZ_CHECK(tsv.text().starts_with("\xEF\xBB\xBF"));
  captured_output idx;
  FUZZ_CHECK(leafcite::write_index(idx.stream(), run.entries, numbered_pages(), run.range_length,
                                   leafcite::output_format::idx));
  const std::string written = idx.text();
  std::uint64_t lines = 0;
  for (const char c : written) lines += c == '\n' ? 1 : 0;
  FUZZ_CHECK(lines == references);
}

}  // namespace fuzz

#endif  // FUZZ_INDEX_CHECKS_H_
