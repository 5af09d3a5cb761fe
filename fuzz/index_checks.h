// The checks of leafcite's index options for fuzz_leafcite: one option set
// chosen by a byte of the input, run through the index scan and the
// locators, and these invariants:
//   - no heading twice, every entry with pages, ascending;
//   - with --each-keyword, every keyword line that occurs has its line, and
//     (without the options that skip text or fold words) a line of one
//     word has exactly the pages on which a token equals it;
//   - (for fuzz_locators) every locator of --ranges=N expands to exactly
//     the labels of the locators without ranges, adjacent equal labels
//     taken once; a range stands for at least N labels, from its first to
//     its last;
//   - tsv starts with the byte-order mark, idx has one entry per page;
//   - --terms-only and --subentries keep theirs (entry_checks.h).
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

// `entry_byte` adds --terms-only (bit 0) and --subentries (bit 1).
inline void check_index_options(std::string_view text, const leafcite::keyword_list& keywords,
                                unsigned char option_byte, unsigned char entry_byte,
                                std::size_t block_size, memory_file& text_file) {
  leafcite::options o;
  o.skip_running_heads = (option_byte & 1u) != 0;
  o.each_keyword = (option_byte & 2u) != 0;
  o.stop_at_punctuation = (option_byte & 4u) != 0;
  o.fold_plurals = (option_byte & 8u) != 0;
  o.display_case = (option_byte & 16u) != 0;
  if ((option_byte & 32u) != 0) o.skip_pages = {{1, 1}};
  o.terms_only = (entry_byte & 1u) != 0;
  o.subentries = (entry_byte & 2u) != 0;
  // Both match the keyword lines as --each-keyword does.
  const bool each = o.each_keyword || o.terms_only || o.subentries;
  const std::uint64_t range_length = option_byte >> 6 == 0 ? 0 : (option_byte >> 6) + 1;

  leafcite::byte_spans heads;
  if (o.skip_running_heads) {
    FUZZ_CHECK(page_text::find_running_heads(text_file.fill(text), {}, heads, block_size) ==
               page_text::read_status::ok);
    for (std::size_t i = 0; i < heads.size(); ++i) {
      FUZZ_CHECK(heads[i].first <= heads[i].last && heads[i].last < text.size());
      FUZZ_CHECK(i == 0 || heads[i - 1].last < heads[i].first);
      for (std::uint64_t b = heads[i].first; b <= heads[i].last; ++b) {
        FUZZ_CHECK(text[b] != '\n' && text[b] != '\f');
      }
    }
  }
  const leafcite::index_vocabulary vocabulary =
      leafcite::make_vocabulary(keywords, {each, o.fold_plurals, o.display_case, o.terms_only}, {});
  leafcite::page_filter filter(o.skip_pages, heads);
  leafcite::index_scan_result result;
  FUZZ_CHECK(leafcite::scan_index(text_file.fill(text), vocabulary, o.stop_at_punctuation, {},
                                  filter, result, block_size) == page_text::read_status::ok);
  std::vector<leafcite::index_entry> entries = leafcite::index_entries(vocabulary, result);
  if (o.subentries) entries = leafcite::arrange_subentries(vocabulary, std::move(entries));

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
  if (each) {
    for (std::size_t i = 0; i < vocabulary.lines.size(); ++i) {
      const std::uint32_t c = vocabulary.line_class[i];
      const std::uint32_t p = vocabulary.line_phrase[i];
      if (c != leafcite::index_vocabulary::kNone && result.class_found[c] != 0) {
        FUZZ_CHECK(by_heading.count(vocabulary.class_heading[c]) != 0);
      }
      if (p != leafcite::index_vocabulary::kNone && result.phrase_found[p] != 0) {
        FUZZ_CHECK(by_heading.count(vocabulary.phrase_heading[p]) != 0);
      }
    }
    if (!o.skip_running_heads && o.skip_pages.empty() && !o.fold_plurals) {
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
  }

  // Page numbers, so that no page lacks a label and no message is written.
  const leafcite::page_labels labels;
  const leafcite::page_naming numbered{labels, false, 0};
  check_entries(text, vocabulary, entries, o.terms_only, o.subentries, numbered);
  // The ranges of every entry's pages are fuzz_locators'.
  std::uint64_t references = 0;
  for (const leafcite::index_entry& entry : entries) references += entry.pages.size();

  // The files for indexing programs.
  {
    captured_output tsv;
    FUZZ_CHECK(leafcite::write_index(tsv.stream(), entries, numbered, range_length,
                                     leafcite::output_format::tsv));
    FUZZ_CHECK(tsv.text().starts_with("\xEF\xBB\xBF"));
    captured_output idx;
    FUZZ_CHECK(leafcite::write_index(idx.stream(), entries, numbered, range_length,
                                     leafcite::output_format::idx));
    const std::string written = idx.text();
    std::uint64_t lines = 0;
    for (const char c : written) lines += c == '\n' ? 1 : 0;
    FUZZ_CHECK(lines == references);
  }
}

}  // namespace fuzz

#endif  // FUZZ_INDEX_CHECKS_H_
