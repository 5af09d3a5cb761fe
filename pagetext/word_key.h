// Word keys: what a word is looked up by in a word table (word_table.h),
// worked out from its bytes once: its first sixteen bytes as two numbers
// (its heads), a 64-bit hash and a tag.
#ifndef PAGETEXT_WORD_KEY_H_
#define PAGETEXT_WORD_KEY_H_

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace page_text {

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
// loads of key_of_padded, and the bytes that word_key::copy_head writes
// back, only then. A port to a big-endian machine must change all three.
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

// What a word is looked up by: its first sixteen bytes (its heads), its
// hash, and a tag of 24 bits of the hash and the word's length. A key is
// worked out once, so that a look-up can wait (behind a prefetch of its
// slot) without the word's bytes being read again.
class word_key {
 public:
  // An empty key, to be given a value.
  word_key() = default;

  // The key of `word`.
  friend word_key key_of(std::string_view word);
  // The same key, for a word of at least one byte that has sixteen readable
  // bytes after its end (the scanner guarantees that for every token): the
  // heads are whole loads, masked, without a branch on the length.
  friend word_key key_of_padded(std::string_view word);

  // The word's hash, as hash_word gives it.
  std::uint64_t hash() const { return hash_; }

  // Writes the word's first sixteen bytes, zero-padded, to `out`: the
  // whole word when it has at most sixteen.
  void copy_head(char* out) const {
    std::memcpy(out, &head_, 8);
    std::memcpy(out + 8, &head2_, 8);
  }

  bool operator==(const word_key&) const = default;

 private:
  friend class word_table;

  word_key(std::string_view word, std::uint64_t head, std::uint64_t head2)
      : head_(head), head2_(head2), hash_(hash_word(word, head, head2)) {
    const auto length = static_cast<std::uint32_t>(word.size() < 255 ? word.size() : 255);
    tag_ = (static_cast<std::uint32_t>(hash_ >> 32) & ~0xFFu) | length;
  }

  std::uint64_t head_ = 0;
  std::uint64_t head2_ = 0;
  std::uint64_t hash_ = 0;
  std::uint32_t tag_ = 0;
};

inline word_key key_of(std::string_view word) {
  return word_key(word, word_head(word), word_head2(word));
}

inline word_key key_of_padded(std::string_view word) {
  const auto* p = reinterpret_cast<const unsigned char*>(word.data());
  const std::size_t n = word.size();
  const std::size_t n1 = n < 8 ? n : 8;                      // 1 .. 8
  const std::size_t n2 = n < 8 ? 0 : (n < 16 ? n : 16) - 8;  // 0 .. 8
  const std::uint64_t head = detail::load64(p) & (~std::uint64_t{0} >> (64 - 8 * n1));
  const std::uint64_t mask2 = n2 == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * n2);
  const std::uint64_t head2 = detail::load64(p + 8) & mask2;
  return word_key(word, head, head2);
}

}  // namespace page_text

#endif  // PAGETEXT_WORD_KEY_H_
