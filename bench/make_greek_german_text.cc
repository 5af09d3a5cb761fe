// make_greek_german_text: writes a deterministic page text in Greek and
// German of a given size to standard output, as benchmark input for the
// Unicode word rules (--unicode) of termsift and leafcite.
//
//   make_greek_german_text <size> [--seed <n>]
//
// <size> is a byte count, with an optional suffix K, M or G (powers of
// 1024). The output is exactly that many bytes of valid UTF-8 and ends with
// a formfeed (unless the size is 0; a character that does not fit before
// the last byte is left out, and blanks fill up).
//
// Pages of 300 to 600 words alternate between Greek paragraphs and German
// ones. Words are built from syllables of each language, Greek with
// accented vowels and a final sigma, German with umlauts and ß, drawn with
// a Zipf-like frequency from a vocabulary of 20,000 words a language, with
// the common function words of each language at the head; sentences begin
// with a capital, some words stand in capitals, and punctuation follows
// the words, so that every token is folded, normalised and trimmed as in a
// real book. Every byte of 0x80 or more belongs to a Greek or German letter.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fd_io.h"

namespace {

// xorshift64*: small, fast and the same on every platform.
struct rng_state {
  std::uint64_t s;
};

std::uint64_t next_u64(rng_state& r) {
  r.s ^= r.s >> 12;
  r.s ^= r.s << 25;
  r.s ^= r.s >> 27;
  return r.s * 0x2545F4914F6CDD1DULL;
}

std::uint32_t below(rng_state& r, std::uint32_t n) {
  return static_cast<std::uint32_t>(((next_u64(r) >> 32) * n) >> 32);
}

constexpr auto kGreekFunctionWords = std::to_array<std::string_view>(
    {"και", "το",  "της", "του", "η",   "ο",   "με",    "να",  "που", "στο",
     "σε",  "για", "τα",  "από", "την", "των", "είναι", "δεν", "θα",  "οι"});
constexpr auto kGermanFunctionWords = std::to_array<std::string_view>(
    {"und", "die", "der",   "das",  "in",  "zu",   "den",  "mit", "von",  "für",
     "ist", "auf", "nicht", "sich", "dem", "über", "auch", "ein", "eine", "daß"});

constexpr auto kGreekSyllables = std::to_array<std::string_view>(
    {"κα",  "λο",  "μέ",  "ρα", "πο",   "λύ", "θά",   "λασ", "σα",  "νη",  "σί",  "τε",
     "χνη", "φι",  "λο",  "σο", "φί",   "α",  "ψυ",   "χή",  "γρά", "μμα", "ου",  "ρα",
     "νός", "δρό", "μος", "κό", "σμος", "ή",  "λιος", "νε",  "ρό",  "βι",  "βλί", "ο"});
constexpr auto kGermanSyllables = std::to_array<std::string_view>(
    {"ha",   "us",   "bä",   "ume",  "stra", "ße",   "gar",  "ten", "über", "lan",
     "dung", "kö",   "nig",  "schu", "le",   "mü",   "hle",  "bü",  "cher", "wald",
     "rand", "fen",  "ster", "grö",  "ße",   "heit", "keit", "ge",  "mein", "de",
     "rat",  "haus", "brü",  "cke",  "fluß", "ö",    "fen"});

// The words of one language in rank order: the function words, then made-up
// words of two to four syllables.
std::vector<std::string> make_vocabulary(rng_state& r, const auto& function_words,
                                         const auto& syllables) {
  std::vector<std::string> words(function_words.begin(), function_words.end());
  while (words.size() < 20000) {
    std::string w;
    const std::uint32_t n = 2 + below(r, 3);
    for (std::uint32_t i = 0; i < n; ++i)
      w += syllables[below(r, static_cast<std::uint32_t>(syllables.size()))];
    words.push_back(w);
  }
  return words;
}

// A rank with probability falling as 1 / (rank + 3), by rejection from a
// mix of a uniform head and a log-uniform tail: cheap and good enough.
std::size_t zipf_rank(rng_state& r, std::size_t n) {
  for (;;) {
    const std::uint32_t u = below(r, 1000);
    if (u < 450) return below(r, 20);  // the function words: about 45 %
    std::size_t bound = 40;
    while (bound < n && below(r, 2) == 0) bound *= 2;
    if (bound > n) bound = n;
    return 20 + below(r, static_cast<std::uint32_t>(bound - 20));
  }
}

// The first letter of `word` as a capital: the capitals of the syllables'
// letters, by their UTF-8 bytes.
std::string capitalised(std::string_view word) {
  std::string w(word);
  const auto b0 = static_cast<unsigned char>(w[0]);
  if (b0 >= 'a' && b0 <= 'z') {
    w[0] = static_cast<char>(b0 - 32);
  } else if (b0 == 0xCE || b0 == 0xCF) {
    // Greek small letters U+03B1..U+03C9 are CE B1..CF 89; capitals are 32
    // code points below (U+0391..U+03A9), accented ones left as they are.
    const auto b1 = static_cast<unsigned char>(w[1]);
    const unsigned code = ((b0 & 0x1Fu) << 6) | (b1 & 0x3Fu);
    if (code >= 0x3B1 && code <= 0x3C9 && code != 0x3C2) {
      const unsigned capital = code - 32;
      w[0] = static_cast<char>(0xC0 | (capital >> 6));
      w[1] = static_cast<char>(0x80 | (capital & 0x3F));
    }
  } else if (b0 == 0xC3 && w.size() > 1) {
    const auto b1 = static_cast<unsigned char>(w[1]);
    if (b1 == 0xA4 || b1 == 0xB6 || b1 == 0xBC) w[1] = static_cast<char>(b1 - 32);  // ä ö ü
  }
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: make_greek_german_text <size>[K|M|G] [--seed <n>]\n", stderr);
    return 1;
  }
  char* end = nullptr;
  std::uint64_t size = std::strtoull(argv[1], &end, 10);
  if (*end == 'K') size <<= 10;
  if (*end == 'M') size <<= 20;
  if (*end == 'G') size <<= 30;
  std::uint64_t seed = 12;
  if (argc == 4 && std::string_view(argv[2]) == "--seed")
    seed = std::strtoull(argv[3], nullptr, 10);
  rng_state r{seed * 0x9E3779B97F4A7C15ULL + 1};
  const std::vector<std::string> greek = make_vocabulary(r, kGreekFunctionWords, kGreekSyllables);
  const std::vector<std::string> german =
      make_vocabulary(r, kGermanFunctionWords, kGermanSyllables);

  std::string out;
  std::uint64_t written = 0;
  auto flush = [&](bool last) {
    // Text beyond the size stays in `out`, to be cut at the end.
    if (!last && (out.size() < (std::size_t{1} << 20) || written + out.size() > size)) return true;
    const bool ok = page_text::write_all(1, out.data(), out.size());
    written += out.size();
    out.clear();
    return ok;
  };
  std::uint64_t page = 0;
  while (written + out.size() < size) {
    const std::vector<std::string>& words = page % 2 == 0 ? greek : german;
    const std::uint32_t count = 300 + below(r, 301);
    std::size_t line = 0;
    bool sentence_start = true;
    for (std::uint32_t i = 0; i < count; ++i) {
      std::string w = words[zipf_rank(r, words.size())];
      if (sentence_start || below(r, 100) < 8) w = capitalised(w);
      sentence_start = false;
      const std::uint32_t p = below(r, 100);
      if (p < 6) {
        w += '.';
        sentence_start = true;
      } else if (p < 12) {
        w += ',';
      } else if (p < 13) {
        std::string quoted = "«";
        quoted += w;
        quoted += "»";
        w.swap(quoted);
      }
      out += w;
      line += w.size() + 1;
      if (line > 70) {
        out += '\n';
        line = 0;
      } else {
        out += ' ';
      }
    }
    out += '\n';
    out += std::to_string(page + 1);
    out += "\n\f";
    ++page;
    if (!flush(false)) return 1;
  }
  // Cut to the size at a character boundary, end with a formfeed.
  const std::uint64_t keep = size - written;
  if (keep > 0) {
    std::size_t cut = static_cast<std::size_t>(keep - 1);
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0u) == 0x80) --cut;
    out.resize(cut);
    out.append(static_cast<std::size_t>(keep - 1) - cut, ' ');
    out += '\f';
  } else {
    out.clear();
  }
  return flush(true) ? 0 : 1;
}
