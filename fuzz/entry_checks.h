// The checks of --terms-only and --subentries for fuzz_leafcite_entries, on
// the entries of one index run:
//   - under --terms-only every entry is a keyword line's;
//   - without --subentries no entry is a subentry; with it, a subentry
//     stands behind its main entry, is a keyword line of several words
//     whose first words are, by their keys, the main entry's (a keyword
//     line's), the subentries of an entry in the order of their own words,
//     the main entries in heading order;
//   - a subentry's pages are pages of its main entry, and pages on which
//     its first word stands as a token;
//   - plain output indents the subentries' lines alone, tsv gives them one
//     field more, idx joins their keys to their main entry's by "!".
#ifndef FUZZ_ENTRY_CHECKS_H_
#define FUZZ_ENTRY_CHECKS_H_

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "index_formats.h"
#include "index_vocabulary.h"
#include "plain_rules.h"
#include "subentries.h"

namespace fuzz {

// The words of `heading` (joined by single blanks) by their match keys.
inline std::vector<std::string> word_keys(std::string_view heading, bool fold_plurals) {
  std::vector<std::string> keys;
  std::string buffer;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = heading.find(' ', start);
    const std::string_view word =
        heading.substr(start, blank == std::string_view::npos ? blank : blank - start);
    keys.emplace_back(leafcite::match_key(word, fold_plurals, buffer));
    if (blank == std::string_view::npos) return keys;
    start = blank + 1;
  }
}

inline void check_entries(std::string_view text, const leafcite::index_vocabulary& vocabulary,
                          const std::vector<leafcite::index_entry>& entries, bool terms_only,
                          bool subentries, const leafcite::page_naming& naming) {
  const bool fold = vocabulary.rules.fold_plurals;
  std::set<std::string> class_headings(vocabulary.class_heading.begin(),
                                       vocabulary.class_heading.end());
  std::set<std::string> phrase_headings(vocabulary.phrase_heading.begin(),
                                        vocabulary.phrase_heading.end());
  auto keyword_heading = [&](const std::string& h) {
    return class_headings.count(h) != 0 || phrase_headings.count(h) != 0;
  };
  // The pages on which each key that begins a subentry stands as a token.
  std::map<std::string, std::set<leafcite::page_index>> key_pages;
  if (subentries) {
    for (const leafcite::index_entry& entry : entries) {
      if (entry.parent_words != 0) key_pages[word_keys(entry.heading, fold).front()];
    }
  }
  if (!key_pages.empty()) {
    leafcite::page_index page = 0;
    std::string buffer;
    plain::for_each_raw_word(plain::read_as_text(text), [&](const std::string& token, int c) {
      if (!token.empty()) {
        const auto it = key_pages.find(std::string(leafcite::match_key(token, fold, buffer)));
        if (it != key_pages.end()) it->second.insert(page);
      }
      if (c == '\f') ++page;
    });
  }

  std::set<std::string> seen;
  const leafcite::index_entry* main_entry = nullptr;
  std::string last_own;  // the own words of the subentry before, under one main entry
  std::size_t subs = 0;
  for (const leafcite::index_entry& entry : entries) {
    FUZZ_CHECK(seen.insert(entry.heading).second);
    if (terms_only) FUZZ_CHECK(keyword_heading(entry.heading));
    if (!subentries || entry.parent_words == 0) {
      FUZZ_CHECK(main_entry == nullptr || main_entry->heading < entry.heading);
      main_entry = &entry;
      last_own.clear();
      continue;
    }
    ++subs;
    FUZZ_CHECK(main_entry != nullptr);
    FUZZ_CHECK(phrase_headings.count(entry.heading) != 0);
    FUZZ_CHECK(keyword_heading(main_entry->heading));
    const std::vector<std::string> keys = word_keys(entry.heading, fold);
    const std::vector<std::string> main_keys = word_keys(main_entry->heading, fold);
    FUZZ_CHECK(entry.parent_words == main_keys.size() && main_keys.size() < keys.size());
    FUZZ_CHECK(std::equal(main_keys.begin(), main_keys.end(), keys.begin()));
    const std::string own(leafcite::after_words(entry.heading, entry.parent_words));
    FUZZ_CHECK(!own.empty() && last_own <= own);
    last_own = own;
    const std::set<leafcite::page_index>& first_word = key_pages[keys.front()];
    for (const leafcite::page_index page : entry.pages) {
      FUZZ_CHECK(std::binary_search(main_entry->pages.begin(), main_entry->pages.end(), page));
      FUZZ_CHECK(first_word.count(page) != 0);
    }
  }

  // The formats, which index_checks.h checks without subentries.
  if (!subentries) return;
  captured_output plain_out;
  FUZZ_CHECK(leafcite::write_index(plain_out.stream(), entries, naming, 0,
                                   leafcite::output_format::plain));
  const std::string plain_text = plain_out.text();
  std::size_t indented = 0;
  for (std::size_t at = 0; at < plain_text.size();) {
    const std::size_t end = plain_text.find('\n', at);
    indented += plain_text.compare(at, 2, "  ") == 0 ? 1 : 0;
    at = end + 1;
  }
  FUZZ_CHECK(indented == subs);

  captured_output tsv_out;
  FUZZ_CHECK(
      leafcite::write_index(tsv_out.stream(), entries, naming, 0, leafcite::output_format::tsv));
  const std::string tsv = tsv_out.text().substr(3);
  captured_output idx_out;
  FUZZ_CHECK(
      leafcite::write_index(idx_out.stream(), entries, naming, 0, leafcite::output_format::idx));
  const std::string idx = idx_out.text();
  std::size_t tsv_at = 0;
  std::size_t idx_at = 0;
  main_entry = nullptr;
  for (const leafcite::index_entry& entry : entries) {
    const bool sub = entry.parent_words != 0;
    if (!sub) main_entry = &entry;
    const std::string expected_start =
        "\\indexentry{" + (sub ? leafcite::idx_key(main_entry->heading, main_entry->display) + "!"
                               : leafcite::idx_key(entry.heading, entry.display));
    for (std::size_t k = 0; k < entry.pages.size(); ++k) {
      const std::size_t tsv_end = tsv.find('\n', tsv_at);
      const std::string record = tsv.substr(tsv_at, tsv_end - tsv_at);
      tsv_at = tsv_end + 1;
      FUZZ_CHECK(static_cast<std::size_t>(std::count(record.begin(), record.end(), '\t')) ==
                 (sub ? 2u : 1u));
      const std::size_t idx_end = idx.find('\n', idx_at);
      const std::string line = idx.substr(idx_at, idx_end - idx_at);
      idx_at = idx_end + 1;
      FUZZ_CHECK(line.starts_with(expected_start));
    }
  }
  FUZZ_CHECK(tsv_at == tsv.size() && idx_at == idx.size());
}

}  // namespace fuzz

#endif  // FUZZ_ENTRY_CHECKS_H_
