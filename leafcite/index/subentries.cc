/*
 * Regroups index entries so that a phrase stands behind the entry of a shorter heading that begins
 * it. Headings are first turned into match keys, a map then leads from each key to its entry, and
 * the parent found for each phrase steers a last pass that moves the entries out in their new
 * order. The maps and the parent arrays hold positions in `entries`, so that vector must keep its
 * order until the last pass.
 */
#include "subentries.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace leafcite {

namespace {

// The words of `heading` by their match keys, joined by single blanks, with
// the end of each word's key in `ends`.
std::string key_of(std::string_view heading, bool fold_plurals, std::vector<std::size_t>& ends) {
  std::string key;
  std::string buffer;
  ends.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = heading.find(' ', start);
    const std::string_view word =
        heading.substr(start, blank == std::string_view::npos ? blank : blank - start);
    if (!key.empty()) key.push_back(' ');
    key += match_key(word, fold_plurals, buffer);
    // The blank goes in before a word and the end is noted after it, so the first n words' key is
    // key.substr(0, ends[n - 1]). If «tick label» keeps its words as keys, `ends` is {4, 10} and
    // the first word's key is the first 4 bytes.
    ends.push_back(key.size());
    if (blank == std::string_view::npos) return key;
    start = blank + 1;
  }
}

}  // namespace

std::string_view after_words(std::string_view text, std::uint32_t words) {
  for (std::uint32_t i = 0; i < words; ++i) {
    const std::size_t blank = text.find(' ');
    // A text of no more than `words` words gives an empty view; with `words` 0 the text comes back
    // whole.
    if (blank == std::string_view::npos) return {};
    text.remove_prefix(blank + 1);
  }
  return text;
}

std::vector<index_entry> arrange_subentries(const index_vocabulary& vocabulary,
                                            std::vector<index_entry> entries) {
  const bool fold = vocabulary.rules.fold_plurals;
  std::unordered_map<std::string, std::size_t> entry_of_heading;
  for (std::size_t i = 0; i < entries.size(); ++i) entry_of_heading.emplace(entries[i].heading, i);
  // The entry of every keyword heading, by the keys of its words.
  std::unordered_map<std::string, std::size_t> entry_of_key;
  std::vector<std::size_t> ends;
  auto add_heading = [&](const std::string& heading) {
    const auto it = entry_of_heading.find(heading);
    // Headings without an entry are left out here, so no phrase can be put under a main entry that
    // is not printed. When two headings share a key, emplace keeps the first.
    if (it != entry_of_heading.end()) entry_of_key.emplace(key_of(heading, fold, ends), it->second);
  };
  for (const std::string& heading : vocabulary.class_heading) add_heading(heading);
  for (const std::string& heading : vocabulary.phrase_heading) add_heading(heading);

  // The largest size_t cannot be a position in `entries`, so it can mark an entry that has no
  // parent.
  constexpr std::size_t kMain = ~std::size_t{0};
  std::vector<std::size_t> parent(entries.size(), kMain);
  std::vector<std::uint32_t> parent_words(entries.size(), 0);
  for (const std::string& heading : vocabulary.phrase_heading) {
    const auto self = entry_of_heading.find(heading);
    if (self == entry_of_heading.end()) continue;
    const std::string key = key_of(heading, fold, ends);
    // Only true beginnings are tried, the shortest first. If a parent had a parent of its own,
    // that shorter heading would begin this phrase too and would have been found earlier, so a
    // parent is never itself a subentry. The last pass relies on this: it visits main entries and
    // their children only, and a deeper level would be lost.
    for (std::size_t words = 1; words < ends.size(); ++words) {
      const auto it = entry_of_key.find(key.substr(0, ends[words - 1]));
      if (it == entry_of_key.end() || it->second == self->second) continue;
      parent[self->second] = it->second;
      parent_words[self->second] = static_cast<std::uint32_t>(words);
      break;
    }
  }

  // Each main entry's subentries, by their own words.
  std::vector<std::vector<std::size_t>> children(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (parent[i] != kMain) children[parent[i]].push_back(i);
  }
  std::vector<index_entry> out;
  out.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (parent[i] != kMain) continue;
    std::vector<std::size_t>& subs = children[i];
    // The comparison reads headings out of `entries`, so it must run before these subentries are
    // moved from; each has one parent, so no earlier round has moved them.
    std::sort(subs.begin(), subs.end(), [&](std::size_t a, std::size_t b) {
      const std::string_view own_a = after_words(entries[a].heading, parent_words[a]);
      const std::string_view own_b = after_words(entries[b].heading, parent_words[b]);
      return own_a != own_b ? own_a < own_b : entries[a].heading < entries[b].heading;
    });
    out.push_back(std::move(entries[i]));
    for (const std::size_t s : subs) {
      out.push_back(std::move(entries[s]));
      out.back().parent_words = parent_words[s];
    }
  }
  return out;
}

}  // namespace leafcite
