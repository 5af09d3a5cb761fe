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

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "large_allocator.h"
#include "word_key.h"

namespace page_text {

using word_id = std::uint32_t;
inline constexpr word_id kNoWord = ~word_id{0};

// A word of the table and its mark: a number that belongs to the table's
// user, so that what it keeps for a word comes with the same memory access
// as the look-up. The mark is 0 for a new word, and again for every word
// after the table grows; it stays valid until the next word is added.
struct marked_word {
  word_id id;
  std::uint32_t& mark;
};

// The words, one after another in one string, the start of each, and the
// hash slots that find them are kept in step by the table's own
// operations below; nothing else can change them.
class word_table {
 public:
  // An empty table, that grows when more than half of its slots are used:
  // half full keeps every search short, also one for a word that is not
  // there, as most searches of a keyword table are.
  word_table() = default;
  // An empty table that grows when more than `max_fill_eighths` eighths of
  // its slots are used. A table that is mostly searched for its own words
  // can be fuller: see make_counted_text.
  explicit word_table(unsigned max_fill_eighths) : max_fill_eighths_(max_fill_eighths) {}

  // The number of words; ids run from 0 to one less.
  std::uint32_t size() const { return static_cast<std::uint32_t>(start_.size() - 1); }

  // The word of id `id` (below size()).
  std::string_view word(word_id id) const {
    return std::string_view(text_).substr(start_[id], start_[id + 1] - start_[id]);
  }

  // The id of `word`, whose key is `key`, or kNoWord when the table does
  // not hold it.
  word_id find(std::string_view word, const word_key& key) const {
    const std::uint64_t mask = slots_.size() - 1;
    for (std::uint64_t i = key.hash_ & mask;; i = (i + 1) & mask) {
      const slot& s = slots_[i];
      if (s.id_plus_1 == 0) return kNoWord;
      if (holds(s, key, word)) return s.id_plus_1 - 1;
    }
  }

  // The id and mark of `word`, whose key is `key`, adding the word first
  // when the table does not hold it yet.
  marked_word intern(std::string_view word, const word_key& key) {
    std::uint64_t mask = slots_.size() - 1;
    for (std::uint64_t i = key.hash_ & mask;; i = (i + 1) & mask) {
      slot& s = slots_[i];
      if (s.id_plus_1 == 0) {
        const word_id id = add_word(word, i, key);
        // The table may have grown: find the new word's place again.
        mask = slots_.size() - 1;
        for (i = key.hash_ & mask; slots_[i].id_plus_1 != id + 1;) i = (i + 1) & mask;
        return {id, slots_[i].mark};
      }
      if (holds(s, key, word)) return {s.id_plus_1 - 1, s.mark};
    }
  }

  // Asks the processor to fetch the slot at which a search for `key`
  // starts, so that a search a little later finds it in the cache.
  void prefetch(const word_key& key) const {
    __builtin_prefetch(&slots_[key.hash_ & (slots_.size() - 1)]);
  }

  // Gives back the memory of the hash slots, for a table whose words are
  // only read by id from now on: word() and size() still answer, but find,
  // intern and prefetch must not be called again.
  void forget_slots() { slot_array().swap(slots_); }

  // The number of hash slots, a power of two.
  std::size_t slot_count() const { return slots_.size(); }

 private:
  // A slot takes half a cache line and never two.
  struct alignas(32) slot {
    std::uint64_t head = 0;       // the first eight bytes of the word, zero-padded
    std::uint64_t head2 = 0;      // the next eight, zero-padded
    std::uint32_t tag = 0;        // 24 bits of the word's hash, then its length (255 at most)
    std::uint32_t id_plus_1 = 0;  // 0 marks an empty slot
    std::uint32_t mark = 0;       // the user's (marked_word)
  };
  using slot_array = std::vector<slot, large_allocator<slot>>;

  // True when the `n` bytes at `a` and at `b` are the same. Words are
  // short: up to eight bytes are compared with two overlapping loads and no
  // loop.
  static bool same_bytes(const char* a, const char* b, std::size_t n) {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    if (n >= 8) {
      for (std::size_t i = 0; i + 8 < n; i += 8) {
        if (detail::load64(x + i) != detail::load64(y + i)) return false;
      }
      return detail::load64(x + n - 8) == detail::load64(y + n - 8);
    }
    if (n >= 4) {
      return detail::load32(x) == detail::load32(y) &&
             detail::load32(x + n - 4) == detail::load32(y + n - 4);
    }
    // Positions 0, n / 2 and n - 1 cover every byte of a word of 1 to 3 bytes.
    return n == 0 || (x[0] == y[0] && x[n >> 1] == y[n >> 1] && x[n - 1] == y[n - 1]);
  }

  // True when slot `s` holds `word`. Equal tags mean equal lengths up to
  // 254, so a word of up to sixteen bytes is equal when its heads are.
  bool holds(const slot& s, const word_key& key, std::string_view word) const {
    if (s.tag != key.tag_ || s.head != key.head_ || s.head2 != key.head2_) return false;
    if (word.size() <= 16) return true;
    const std::uint64_t begin = start_[s.id_plus_1 - 1];
    return start_[s.id_plus_1] - begin == word.size() &&
           same_bytes(text_.data() + begin, word.data(), word.size());
  }

  // Doubles the slot array and places every word anew, from the stored
  // words rather than the old slots, so that the old array is freed first
  // and the two are never held at once.
  [[gnu::noinline]] void grow() {
    const std::size_t count = slots_.size() * 2;
    slot_array().swap(slots_);
    slots_.resize(count);
    const std::uint64_t mask = count - 1;
    for (word_id id = 0; id < size(); ++id) {
      const word_key key = key_of(word(id));
      std::uint64_t i = key.hash_ & mask;
      while (slots_[i].id_plus_1 != 0) i = (i + 1) & mask;
      slots_[i] = {key.head_, key.head2_, key.tag_, id + 1, 0};
    }
  }

  // Adds `word` in the empty slot `i`, found for it by a search.
  [[gnu::noinline]] word_id add_word(std::string_view word, std::uint64_t i, const word_key& key) {
    const word_id id = size();
    text_.append(word);
    start_.push_back(text_.size());
    slots_[i] = {key.head_, key.head2_, key.tag_, id + 1, 0};
    if (8 * (std::uint64_t{id} + 1) > max_fill_eighths_ * slots_.size()) grow();
    return id;
  }

  std::string text_;                     // all words, one after another
  std::vector<std::uint64_t> start_{0};  // word i is text_[start_[i], start_[i + 1])
  slot_array slots_ = slot_array(64);
  unsigned max_fill_eighths_ = 4;
};

// The number of words in `table`.
inline std::uint32_t word_count(const word_table& table) { return table.size(); }

// The word of id `id` in `table`.
inline std::string_view word_text(const word_table& table, word_id id) { return table.word(id); }

// The id of `word`, or kNoWord when the table does not hold it.
inline word_id find_word(const word_table& table, std::string_view word) {
  return table.find(word, key_of(word));
}

// The id of `word`, adding it first when the table does not hold it yet.
inline word_id intern_word(word_table& table, std::string_view word) {
  return table.intern(word, key_of(word)).id;
}

}  // namespace page_text

#endif  // PAGETEXT_WORD_TABLE_H_
