// A table of distinct words, each stored once and named by a dense id.
//
// Words are kept one after another in one string and found through an open
// addressing hash table, so that counting a word costs one hash and, as a
// rule, one probe, and no allocation per occurrence. Each slot holds the
// word's first sixteen bytes and its length beside the id, so a word of up
// to sixteen bytes (nearly every word of a text) is recognised from the slot
// alone, without further memory accesses to the stored text. Ids are given out in
// the order in which words are first added, from 0 up.
#ifndef PAGETEXT_WORD_TABLE_H_
#define PAGETEXT_WORD_TABLE_H_

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "large_allocator.h"

namespace page_text {

using word_id = std::uint32_t;
inline constexpr word_id kNoWord = ~word_id{0};

// A slot takes half a cache line and never two.
struct alignas(32) word_slot {
  std::uint64_t head = 0;       // the first eight bytes of the word, zero-padded
  std::uint64_t head2 = 0;      // the next eight, zero-padded
  std::uint32_t tag = 0;        // 24 bits of the word's hash, then its length (255 at most)
  std::uint32_t id_plus_1 = 0;  // 0 marks an empty slot
  // Free for the table's user, so that what it keeps for a word comes with
  // the same memory access as the look-up. 0 for a new word, and again for
  // every word after the table grows.
  std::uint32_t mark = 0;
};

struct word_table {
  std::string text;                     // all words, one after another
  std::vector<std::uint64_t> start{0};  // word i is text[start[i], start[i + 1])
  std::vector<word_slot, large_allocator<word_slot>> slots =
      std::vector<word_slot, large_allocator<word_slot>>(64);
  // The table grows when more than this many eighths of its slots are used.
  // Half full keeps every search short, also one for a word that is not
  // there, as most searches of a keyword table are. A table that is mostly
  // searched for its own words can be fuller: see make_counted_text.
  unsigned max_fill_eighths = 4;
};

inline std::uint32_t word_count(const word_table& table) {
  return static_cast<std::uint32_t>(table.start.size() - 1);
}

inline std::string_view word_text(const word_table& table, word_id id) {
  return std::string_view(table.text)
      .substr(table.start[id], table.start[id + 1] - table.start[id]);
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

// A word's heads are its bytes read as a number in memory order, with the
// first byte lowest: the shifts of word_head agree with the whole, masked
// loads of key_of_padded only then, and the counting copies heads back into
// bytes. A port to a big-endian machine must change both.
static_assert(std::endian::native == std::endian::little,
              "word heads assume a little-endian byte order");

// The first eight bytes of `word` as a number, zero-padded when the word is
// shorter. Overlapping loads never read outside the word.
inline std::uint64_t word_head(std::string_view word) {
  const auto* p = reinterpret_cast<const unsigned char*>(word.data());
  const std::size_t n = word.size();
  if (n >= 8) return detail::load64(p);
  if (n >= 4) return detail::load32(p) | (detail::load32(p + n - 4) << (8 * (n - 4)));
  if (n == 0) return 0;
  return std::uint64_t{p[0]} | (std::uint64_t{p[n >> 1]} << (8 * (n >> 1))) |
         (std::uint64_t{p[n - 1]} << (8 * (n - 1)));
}

// The second eight bytes of `word` as a number, zero-padded; 0 for a word
// of up to eight bytes.
inline std::uint64_t word_head2(std::string_view word) {
  return word.size() > 8 ? word_head(word.substr(8, word.size() < 16 ? word.size() - 8 : 8)) : 0;
}

// A 64-bit hash of the bytes of `word`, given its two heads (word_head,
// word_head2). Words are short: up to sixteen bytes, the hash is two
// multiplications and never branches.
inline std::uint64_t hash_word(std::string_view word, std::uint64_t head, std::uint64_t head2) {
  const auto* p = reinterpret_cast<const unsigned char*>(word.data());
  const std::size_t n = word.size();
  constexpr std::uint64_t k1 = 0x9e3779b97f4a7c15ULL;
  constexpr std::uint64_t k2 = 0xbf58476d1ce4e5b9ULL;
  std::uint64_t h = ((((n * k1) ^ head) * k2) ^ head2) * k2;
  if (n > 16) {
    for (std::size_t i = 16; i + 8 < n; i += 8) h = ((h ^ detail::load64(p + i)) * k2) ^ (h >> 29);
    h = (h ^ detail::load64(p + n - 8)) * k2;
  }
  return detail::mix(h);
}

inline std::uint64_t hash_word(std::string_view word) {
  return hash_word(word, word_head(word), word_head2(word));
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

// What a slot is matched against: the word's heads, hash and tag.
struct word_key {
  std::uint64_t head;
  std::uint64_t head2;
  std::uint64_t hash;
  std::uint32_t tag;
};

inline word_key key_from_heads(std::string_view word, std::uint64_t head, std::uint64_t head2) {
  const std::uint64_t hash = hash_word(word, head, head2);
  const auto length = static_cast<std::uint32_t>(word.size() < 255 ? word.size() : 255);
  return {head, head2, hash, (static_cast<std::uint32_t>(hash >> 32) & ~0xFFu) | length};
}

inline word_key key_of(std::string_view word) {
  return key_from_heads(word, word_head(word), word_head2(word));
}

// key_of for a word of at least one byte that has sixteen readable bytes
// after its end (the scanner guarantees that for every token): the heads
// are whole loads, masked, without a branch on the length.
inline word_key key_of_padded(std::string_view word) {
  const auto* p = reinterpret_cast<const unsigned char*>(word.data());
  const std::size_t n = word.size();
  const std::size_t n1 = n < 8 ? n : 8;                      // 1 .. 8
  const std::size_t n2 = n < 8 ? 0 : (n < 16 ? n : 16) - 8;  // 0 .. 8
  const std::uint64_t head = load64(p) & (~std::uint64_t{0} >> (64 - 8 * n1));
  const std::uint64_t mask2 = n2 == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * n2);
  const std::uint64_t head2 = load64(p + 8) & mask2;
  return key_from_heads(word, head, head2);
}

// True when the slot holds `word`. Equal tags mean equal lengths up to 254,
// so a word of up to sixteen bytes is equal when its heads are.
inline bool slot_holds(const word_table& table, const word_slot& slot, const word_key& key,
                       std::string_view word) {
  return slot.tag == key.tag && slot.head == key.head && slot.head2 == key.head2 &&
         (word.size() <= 16 || holds(table, slot.id_plus_1 - 1, word));
}

// Doubles the slot array and places every word anew, from the stored words
// rather than the old slots, so that the old array is freed first and the
// two are never held at once.
[[gnu::noinline]] inline void grow(word_table& table) {
  const std::size_t size = table.slots.size() * 2;
  std::vector<word_slot, large_allocator<word_slot>>().swap(table.slots);
  table.slots.resize(size);
  const std::uint64_t mask = size - 1;
  for (word_id id = 0; id < word_count(table); ++id) {
    const word_key key = key_of(word_text(table, id));
    std::uint64_t i = key.hash & mask;
    while (table.slots[i].id_plus_1 != 0) i = (i + 1) & mask;
    table.slots[i] = {key.head, key.head2, key.tag, id + 1, 0};
  }
}

// Adds `word` in the empty slot `i`, found for it by a search.
[[gnu::noinline]] inline word_id add_word(word_table& table, std::string_view word, std::uint64_t i,
                                          const word_key& key) {
  const word_id id = word_count(table);
  table.text.append(word);
  table.start.push_back(table.text.size());
  table.slots[i] = {key.head, key.head2, key.tag, id + 1, 0};
  if (8 * (std::uint64_t{id} + 1) > table.max_fill_eighths * table.slots.size()) grow(table);
  return id;
}

}  // namespace detail

// The id of `word`, or kNoWord when the table does not hold it.
inline word_id find_word(const word_table& table, std::string_view word) {
  const detail::word_key key = detail::key_of(word);
  const std::uint64_t mask = table.slots.size() - 1;
  for (std::uint64_t i = key.hash & mask;; i = (i + 1) & mask) {
    const word_slot& slot = table.slots[i];
    if (slot.id_plus_1 == 0) return kNoWord;
    if (detail::slot_holds(table, slot, key, word)) return slot.id_plus_1 - 1;
  }
}

// Asks the processor to fetch the slot at which a search for `key` starts,
// so that a search a little later finds it in the cache.
inline void prefetch_slot(const word_table& table, const detail::word_key& key) {
  __builtin_prefetch(&table.slots[key.hash & (table.slots.size() - 1)]);
}

// The id of `word`, whose key is `key`, adding it first when the table does
// not hold it yet.
inline word_id intern_word(word_table& table, std::string_view word, const detail::word_key& key) {
  const std::uint64_t mask = table.slots.size() - 1;
  for (std::uint64_t i = key.hash & mask;; i = (i + 1) & mask) {
    const word_slot& slot = table.slots[i];
    if (slot.id_plus_1 == 0) return detail::add_word(table, word, i, key);
    if (detail::slot_holds(table, slot, key, word)) return slot.id_plus_1 - 1;
  }
}

// The slot of `word`, whose key is `key`, adding the word first when the
// table does not hold it yet. The reference is good until the next word is
// added.
inline word_slot& intern_slot(word_table& table, std::string_view word,
                              const detail::word_key& key) {
  std::uint64_t mask = table.slots.size() - 1;
  for (std::uint64_t i = key.hash & mask;; i = (i + 1) & mask) {
    word_slot& slot = table.slots[i];
    if (slot.id_plus_1 == 0) {
      const word_id id = detail::add_word(table, word, i, key);
      // The table may have grown: find the new word's place again.
      mask = table.slots.size() - 1;
      for (i = key.hash & mask; table.slots[i].id_plus_1 != id + 1;) i = (i + 1) & mask;
      return table.slots[i];
    }
    if (detail::slot_holds(table, slot, key, word)) return slot;
  }
}

// The id of `word`, adding it first when the table does not hold it yet.
inline word_id intern_word(word_table& table, std::string_view word) {
  return intern_word(table, word, detail::key_of(word));
}

}  // namespace page_text

#endif  // PAGETEXT_WORD_TABLE_H_
