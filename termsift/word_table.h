// A table of distinct words, each stored once and named by a dense id.
//
// Words are kept one after another in one string and found through an open
// addressing hash table, so that counting a word costs one hash and, as a
// rule, one probe, and no allocation per occurrence. Ids are given out in
// the order in which words are first added, from 0 up.
#ifndef TERMSIFT_WORD_TABLE_H_
#define TERMSIFT_WORD_TABLE_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace page_text {

using word_id = std::uint32_t;
inline constexpr word_id kNoWord = ~word_id{0};

struct word_slot {
  std::uint32_t tag = 0;      // the high half of the word's hash
  std::uint32_t id_plus_1 = 0;  // 0 marks an empty slot
};

struct word_table {
  std::string text;                        // all words, one after another
  std::vector<std::uint64_t> start{0};     // word i is text[start[i], start[i + 1])
  std::vector<word_slot> slots = std::vector<word_slot>(64);
};

inline std::uint32_t word_count(const word_table& table) {
  return static_cast<std::uint32_t>(table.start.size() - 1);
}

inline std::string_view word_text(const word_table& table, word_id id) {
  return std::string_view(table.text).substr(
      table.start[id], table.start[id + 1] - table.start[id]);
}

namespace detail {

inline std::uint64_t load64(const unsigned char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

inline std::uint64_t load32(const unsigned char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

inline std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 32;
  h *= 0xd6e8feb86659fd93ULL;
  h ^= h >> 32;
  return h;
}

}  // namespace detail

// A 64-bit hash of the bytes of `word`. Words are short, so the common case
// reads at most four overlapping 32-bit pieces and never loops.
inline std::uint64_t hash_word(std::string_view word) {
  const auto* p = reinterpret_cast<const unsigned char*>(word.data());
  const std::size_t n = word.size();
  constexpr std::uint64_t k1 = 0x9e3779b97f4a7c15ULL;
  constexpr std::uint64_t k2 = 0xbf58476d1ce4e5b9ULL;
  std::uint64_t h = n * k1;
  if (n <= 8) {
    std::uint64_t v;
    if (n >= 4) {
      v = (detail::load32(p) << 32) | detail::load32(p + n - 4);
    } else if (n > 0) {
      v = (std::uint64_t{p[0]} << 16) | (std::uint64_t{p[n >> 1]} << 8) | p[n - 1];
    } else {
      v = 0;
    }
    h = (h ^ v) * k2;
  } else {
    std::size_t i = 0;
    for (; i + 8 < n; i += 8) h = ((h ^ detail::load64(p + i)) * k2) ^ (h >> 29);
    h = (h ^ detail::load64(p + n - 8)) * k2;
  }
  return detail::mix(h);
}

namespace detail {

// True when the `n` bytes at `a` and at `b` are the same. Words are short:
// up to eight bytes are compared with two overlapping loads and no loop.
inline bool same_bytes(const char* a, const char* b, std::size_t n) {
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (load64(x + i) != load64(y + i)) return false;
    }
    return load64(x + n - 8) == load64(y + n - 8);
  }
  if (n >= 4) return load32(x) == load32(y) && load32(x + n - 4) == load32(y + n - 4);
  // Positions 0, n / 2 and n - 1 cover every byte of a word of 1 to 3 bytes.
  return n == 0 || (x[0] == y[0] && x[n >> 1] == y[n >> 1] && x[n - 1] == y[n - 1]);
}

inline bool holds(const word_table& table, word_id id, std::string_view word) {
  const std::uint64_t begin = table.start[id];
  return table.start[id + 1] - begin == word.size() &&
         same_bytes(table.text.data() + begin, word.data(), word.size());
}

// Doubles the slot array and places every word anew.
[[gnu::noinline]] inline void grow(word_table& table) {
  std::vector<word_slot> slots(table.slots.size() * 2);
  const std::uint64_t mask = slots.size() - 1;
  for (const word_slot& slot : table.slots) {
    if (slot.id_plus_1 == 0) continue;
    const std::uint64_t hash = hash_word(word_text(table, slot.id_plus_1 - 1));
    std::uint64_t i = hash & mask;
    while (slots[i].id_plus_1 != 0) i = (i + 1) & mask;
    slots[i] = slot;
  }
  table.slots.swap(slots);
}

// Adds `word` in the empty slot `i`, found for it by a search.
[[gnu::noinline]] inline word_id add_word(word_table& table, std::string_view word,
                                          std::uint64_t i, std::uint32_t tag) {
  const word_id id = word_count(table);
  table.text.append(word);
  table.start.push_back(table.text.size());
  table.slots[i] = {tag, id + 1};
  // Keep the table at most half full, so that probe runs stay short.
  if (2 * (std::uint64_t{id} + 1) > table.slots.size()) grow(table);
  return id;
}

}  // namespace detail

// The id of `word`, or kNoWord when the table does not hold it.
inline word_id find_word(const word_table& table, std::string_view word) {
  const std::uint64_t hash = hash_word(word);
  const std::uint64_t mask = table.slots.size() - 1;
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  for (std::uint64_t i = hash & mask;; i = (i + 1) & mask) {
    const word_slot slot = table.slots[i];
    if (slot.id_plus_1 == 0) return kNoWord;
    if (slot.tag == tag && detail::holds(table, slot.id_plus_1 - 1, word)) {
      return slot.id_plus_1 - 1;
    }
  }
}

// The id of `word`, adding it first when the table does not hold it yet.
inline word_id intern_word(word_table& table, std::string_view word) {
  const std::uint64_t hash = hash_word(word);
  const std::uint64_t mask = table.slots.size() - 1;
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  for (std::uint64_t i = hash & mask;; i = (i + 1) & mask) {
    const word_slot slot = table.slots[i];
    if (slot.id_plus_1 == 0) return detail::add_word(table, word, i, tag);
    if (slot.tag == tag && detail::holds(table, slot.id_plus_1 - 1, word)) {
      return slot.id_plus_1 - 1;
    }
  }
}

}  // namespace page_text

#endif  // TERMSIFT_WORD_TABLE_H_
