#include "term_typography.h"

#include <algorithm>
#include <utility>

#include "page_text.h"
#include "plural_stem.h"
#include "running_heads.h"
#include "unicode_rules.h"

namespace page_text {

namespace {

// A raw word of a styled word or a title: its token (empty when it holds
// no letter), and whether bytes stand before its first letter or after its
// last.
struct cut_word {
  std::string token;
  bool cut_before = false;
  bool cut_after = false;
};

// Cuts texts into raw words and tokens by one set of word rules.
class word_cutter {
 public:
  explicit word_cutter(const word_rules& rules) : rules_(rules) {}

  // Appends the raw words of `text` to `words`.
  void cut(std::string_view text, std::vector<cut_word>& words) {
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t length = 0;
      if (is_white(text, at, length)) {
        at += length;
        continue;
      }
      std::size_t end = at;
      while (end < text.size() && !is_white(text, end, length)) end += length;
      add_word(text.substr(at, end - at), words);
      at = end;
    }
  }

 private:
  // True when the character at `at` of `text` is white space under the
  // rules; its length in `length`.
  bool is_white(std::string_view text, std::size_t at, std::size_t& length) const {
    const auto byte = static_cast<unsigned char>(text[at]);
    length = 1;
    if (!rules_.unicode) {
      return is_white_space(byte) ||
             std::binary_search(rules_.split_bytes.begin(), rules_.split_bytes.end(), byte);
    }
    const utf8_char c =
        decode_utf8(reinterpret_cast<const unsigned char*>(text.data()) + at, text.size() - at);
    length = c.length;
    const unicode_split_chars& split = rules_.unicode_split;
    if (!c.valid) return split.invalid_bytes[byte];
    if (c.code < 0x80) {
      return is_white_space(byte) || std::binary_search(split.ascii.begin(), split.ascii.end(),
                                                        static_cast<unsigned char>(c.code));
    }
    return unicode_char_class(c.code) == char_class::white ||
           std::binary_search(split.others.begin(), split.others.end(), c.code);
  }

  void add_word(std::string_view raw, std::vector<cut_word>& words) {
    raw_.assign(raw);
    const std::string_view token = rules_.unicode ? unicode_word_token(raw_.data(), raw_.size())
                                                  : lower_word_token(raw_.data(), raw_.size());
    cut_word word;
    if (token.empty()) {
      words.push_back(std::move(word));
      return;
    }
    word.cut_before = token.data() != raw_.data();
    word.cut_after = token.data() + token.size() != raw_.data() + raw_.size();
    if (rules_.unicode && !is_ascii(token.data(), token.size())) {
      word.token = normalise_token(normaliser_, token).text;
    } else {
      word.token = token;
    }
    words.push_back(std::move(word));
  }

  const word_rules& rules_;
  token_normaliser normaliser_;
  std::string raw_;
};

enum class kind : unsigned char { mono, bold, italic, larger, outline, listing, listing_block };

// One occurrence of a term in one kind, on a page (-1 for an outline item
// without one).
struct occurrence {
  std::uint32_t term;
  std::int64_t page;
  kind what;
};

void add_to(typographic_counts& counts, kind what) {
  switch (what) {
    case kind::mono:
      ++counts.mono;
      break;
    case kind::bold:
      ++counts.bold;
      break;
    case kind::italic:
      ++counts.italic;
      break;
    case kind::larger:
      ++counts.larger;
      break;
    case kind::outline:
      ++counts.outline;
      break;
    case kind::listing:
      ++counts.listing;
      break;
    case kind::listing_block:
      ++counts.listing_block;
      break;
  }
}

// Gathers the occurrences of every run of a phrase's raw words.
class run_counter {
 public:
  // Adds an occurrence in each kind of `kinds` of every run of `words`.
  void add_runs(const std::vector<cut_word>& words, std::span<const kind> kinds,
                std::int64_t page) {
    for (std::size_t first = 0; first < words.size(); ++first) {
      if (words[first].token.empty()) continue;
      key_.clear();
      for (std::size_t last = first; last < words.size() && last < first + kMaxTermWords; ++last) {
        const cut_word& word = words[last];
        if (word.token.empty()) break;
        if (last > first && (words[last - 1].cut_after || word.cut_before)) break;
        append_to_term_key(key_, word.token);
        const std::uint32_t term = id_of(key_);
        for (const kind what : kinds) occurrences.push_back({term, page, what});
      }
    }
  }

  std::uint32_t id_of(const std::string& key) {
    const auto [found, added] = ids.try_emplace(key, static_cast<std::uint32_t>(ids.size()));
    return found->second;
  }

  std::unordered_map<std::string, std::uint32_t> ids;
  std::vector<occurrence> occurrences;

 private:
  std::string key_;
};

// For every page, whether its first (`first`) or last line is a running
// head or foot: its key not empty and equal to the key of the same line
// of a page one or two pages away.
std::vector<bool> running_lines(const std::vector<edge_lines>& edges, const word_rules& rules,
                                bool first) {
  std::vector<std::string> keys(edges.size());
  for (std::size_t page = 0; page < edges.size(); ++page) {
    line_key(first ? edges[page].first : edges[page].last, rules, keys[page]);
  }
  std::vector<bool> running(edges.size());
  for (std::size_t page = 0; page < edges.size(); ++page) {
    if (keys[page].empty()) continue;
    for (std::size_t away = 1; away <= 2 && !running[page]; ++away) {
      running[page] = (page >= away && keys[page - away] == keys[page]) ||
                      (page + away < edges.size() && keys[page + away] == keys[page]);
    }
  }
  return running;
}

}  // namespace

void append_to_term_key(std::string& key, std::string_view token) {
  std::string buffer;
  if (!key.empty()) key.push_back(' ');
  key.append(s_stem(token, buffer));
}

std::string term_key(std::span<const std::string_view> tokens) {
  std::string key;
  for (const std::string_view token : tokens) append_to_term_key(key, token);
  return key;
}

term_typography::term_typography(const document_typography& typography, const word_rules& rules) {
  word_cutter cutter(rules);
  run_counter counter;
  std::vector<cut_word> words;
  std::vector<kind> kinds;
  const std::vector<bool> heads = running_lines(typography.edges, rules, true);
  const std::vector<bool> feet = running_lines(typography.edges, rules, false);
  for (std::size_t page = 0; page < typography.pages.size(); ++page) {
    const std::vector<styled_word>& styled = typography.pages[page];
    const bool head = page < heads.size() && heads[page];
    const bool foot = page < feet.size() && feet[page];
    for (std::size_t first = 0; first < styled.size();) {
      std::size_t end = first + 1;
      while (end < styled.size() && styled[end].continues) ++end;
      // A phrase of a running head or foot counts for nothing.
      if ((head && styled[first].first_line) || (foot && styled[first].last_line)) {
        first = end;
        continue;
      }
      words.clear();
      for (std::size_t i = first; i < end; ++i) cutter.cut(styled[i].text, words);
      kinds.clear();
      switch (styled[first].style) {
        case font_style::mono:
          kinds.push_back(kind::mono);
          if (styled[first].listing) kinds.push_back(kind::listing);
          if (styled[first].listing_block) kinds.push_back(kind::listing_block);
          break;
        case font_style::bold:
          kinds.push_back(kind::bold);
          break;
        case font_style::italic:
          kinds.push_back(kind::italic);
          break;
        case font_style::body:
          break;
      }
      if (styled[first].larger) kinds.push_back(kind::larger);
      counter.add_runs(words, kinds, static_cast<std::int64_t>(page));
      first = end;
    }
  }
  const kind outline[] = {kind::outline};
  for (const outline_item& item : typography.outline) {
    words.clear();
    cutter.cut(item.title, words);
    counter.add_runs(words, outline, item.page < 0 ? -1 : item.page);
  }

  // The occurrences by term and page, the pages in order.
  std::vector<occurrence>& all = counter.occurrences;
  std::stable_sort(all.begin(), all.end(), [](const occurrence& a, const occurrence& b) {
    return a.term != b.term ? a.term < b.term : a.page < b.page;
  });
  std::vector<term_entry> entries(counter.ids.size());
  for (const occurrence& o : all) {
    term_entry& entry = entries[o.term];
    add_to(entry.total, o.what);
    if (o.page < 0) continue;
    const auto page = static_cast<std::uint64_t>(o.page);
    if (entry.count == 0 || pages_.back().page != page) {
      if (entry.count == 0) entry.first = pages_.size();
      pages_.push_back({page, {}});
      ++entry.count;
    }
    add_to(pages_.back().counts, o.what);
  }
  terms_.reserve(counter.ids.size());
  for (auto& [key, id] : counter.ids) terms_.emplace(key, entries[id]);
}

typographic_counts term_typography::counts(std::string_view key) const {
  const auto found = terms_.find(key);
  return found == terms_.end() ? typographic_counts{} : found->second.total;
}

std::span<const page_typographic_counts> term_typography::pages(std::string_view key) const {
  const auto found = terms_.find(key);
  if (found == terms_.end()) return {};
  return std::span<const page_typographic_counts>(pages_).subspan(found->second.first,
                                                                  found->second.count);
}

}  // namespace page_text
