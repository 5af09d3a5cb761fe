// make_page_text: writes a deterministic page text of a given size to
// standard output, as benchmark input for termsift and leafcite.
//
//   make_page_text <size> [--seed <n>] [--short-pages]
//
// <size> is a byte count, with an optional suffix K, M or G (powers of
// 1024). The output is exactly that many bytes and ends with a formfeed
// (unless the size is 0).
//
// The text imitates what a PDF-to-text converter writes for a long book:
// lines of about 70 characters, paragraphs, capitalised sentences with
// punctuation, occasional numbers, hyphenated words and possessives, a page
// number at the foot of each page and a formfeed after every page. Words
// are drawn from a vocabulary of some forty thousand words with a
// Zipf-like frequency (a head of common English words, a long tail of
// words built from syllables), and the ten stop words come at about the
// rate of English prose, so that page weights are realistic. The pages are
// grouped into chapters, and each chapter has a few topic words of its own
// that it repeats and that occur only rarely anywhere else: those are the
// words that keyword selection is meant to find.
//
// --short-pages makes pages of 5 to 30 words each (and no page numbers),
// the worst case for anything that does work per page.
//
// The same arguments give the same bytes on every machine: the random
// numbers come from a fixed generator of our own, not from <random>, whose
// distributions differ between standard libraries. (The one use of the C
// library's exp and log, in zipf_rank, could only differ where a draw falls
// within a rounding error of a rank boundary.) The text is produced and
// written in blocks, so any size streams in constant memory.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "fd_io.h"

namespace {

// ---- random numbers --------------------------------------------------------

// xoshiro256** seeded through splitmix64: small, fast and identical on
// every platform.
struct rng_state {
  std::array<std::uint64_t, 4> s{};
};

std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

rng_state make_rng(std::uint64_t seed) {
  rng_state r;
  for (auto& word : r.s) word = splitmix64(seed);
  return r;
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t next_u64(rng_state& r) {
  auto& s = r.s;
  const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return result;
}

// A number in [0, n), by the multiply-shift method (bias below 2^-32 for
// the small ranges used here).
std::uint32_t below(rng_state& r, std::uint32_t n) {
  return static_cast<std::uint32_t>(((next_u64(r) >> 32) * n) >> 32);
}

// A number in [lo, hi].
std::uint32_t between(rng_state& r, std::uint32_t lo, std::uint32_t hi) {
  return lo + below(r, hi - lo + 1);
}

// True with probability per_mille / 1000.
bool chance(rng_state& r, std::uint32_t per_mille) { return below(r, 1000) < per_mille; }

// ---- vocabulary ------------------------------------------------------------

// Common English words (none of them a stop word) for the head of the
// frequency curve.
constexpr auto kCommonWords = std::to_array<std::string_view>({
    "a",       "it",      "on",     "be",      "as",     "by",     "at",      "this",    "are",
    "or",      "not",     "but",    "from",    "he",     "his",    "they",    "have",    "which",
    "one",     "you",     "were",   "her",     "all",    "she",    "there",   "would",   "their",
    "we",      "him",     "been",   "has",     "when",   "who",    "will",    "more",    "no",
    "if",      "out",     "so",     "said",    "what",   "up",     "its",     "about",   "into",
    "than",    "them",    "can",    "only",    "other",  "new",    "some",    "could",   "time",
    "these",   "two",     "may",    "then",    "do",     "first",  "any",     "my",      "now",
    "such",    "like",    "our",    "over",    "man",    "me",     "even",    "most",    "made",
    "after",   "also",    "did",    "many",    "before", "must",   "through", "back",    "years",
    "where",   "much",    "your",   "way",     "well",   "down",   "should",  "because", "each",
    "just",    "those",   "people", "how",     "too",    "little", "state",   "good",    "very",
    "make",    "world",   "still",  "own",     "see",    "men",    "work",    "long",    "get",
    "here",    "between", "both",   "life",    "being",  "under",  "never",   "day",     "same",
    "another", "know",    "while",  "last",    "might",  "us",     "great",   "old",     "year",
    "off",     "come",    "since",  "against", "go",     "came",   "right",   "used",    "take",
    "three",   "part",    "small",  "number",  "place",  "found",  "given",   "high",    "every",
    "far",     "left",    "end",    "light",   "again",  "less",
});

// Syllables of the made-up words: mostly single consonants and vowels, so
// that word lengths stay near those of English.
constexpr std::array<std::string_view, 32> kOnsets = {
    "b", "c", "d",  "f",  "g",  "h",  "j",  "k",  "l",  "m",  "n",  "p",  "r",  "s",  "t", "v",
    "w", "z", "br", "cr", "dr", "gr", "pr", "tr", "bl", "pl", "ch", "sh", "th", "st", "",  "",
};
constexpr std::array<std::string_view, 16> kVowels = {
    "a", "e", "i", "o", "u", "a", "e", "i", "o", "a", "e", "ai", "ea", "ou", "y", "oo",
};
constexpr std::array<std::string_view, 16> kCodas = {
    "", "", "", "", "", "", "", "n", "r", "s", "l", "t", "m", "nd", "st", "ng",
};
constexpr std::array<std::string_view, 12> kTopicEndings = {
    "ite", "ase", "ium", "ol", "ene", "oid", "ance", "ism", "ary", "ide", "on", "ex",
};

void append_syllable(rng_state& r, std::string& out) {
  out += kOnsets[below(r, kOnsets.size())];
  out += kVowels[below(r, kVowels.size())];
  out += kCodas[below(r, kCodas.size())];
}

// Rare words are longer than frequent ones, as in real text.
std::string make_tail_word(rng_state& r, std::size_t rank) {
  const std::uint32_t syllables =
      1 + (rank > 2000 ? 1u : 0u) + (rank > 20000 ? 1u : 0u) + below(r, 2);
  std::string word;
  for (std::uint32_t i = 0; i < syllables; ++i) append_syllable(r, word);
  return word;
}

constexpr std::size_t kVocabularySize = 40000;
constexpr double kZipfShift = 2.7;

// The vocabulary in rank order, packed into one string so that the frequent
// words share a few cache lines.
struct vocabulary {
  std::string bytes;
  std::vector<std::uint32_t> start;  // word i is bytes[start[i], start[i + 1])
};

std::string_view word_at(const vocabulary& v, std::size_t rank) {
  return std::string_view(v.bytes).substr(v.start[rank], v.start[rank + 1] - v.start[rank]);
}

vocabulary make_vocabulary(std::uint64_t seed) {
  rng_state r = make_rng(seed ^ 0x766f636162756c61ULL);
  vocabulary v;
  std::unordered_set<std::string> seen;
  constexpr std::array<std::string_view, 10> kStopWords = {"the",  "of", "and", "to",  "in",
                                                           "that", "is", "was", "for", "with"};
  for (auto w : kStopWords) seen.emplace(w);
  auto add = [&v](std::string_view w) {
    v.start.push_back(static_cast<std::uint32_t>(v.bytes.size()));
    v.bytes += w;
  };
  for (auto w : kCommonWords) {
    seen.emplace(w);
    add(w);
  }
  while (v.start.size() < kVocabularySize) {
    std::string word = make_tail_word(r, v.start.size());
    if (word.size() < 2 || !seen.insert(word).second) continue;
    add(word);
  }
  v.start.push_back(static_cast<std::uint32_t>(v.bytes.size()));
  return v;
}

// A vocabulary rank with probability close to proportional to
// 1 / (rank + 2.7), a Zipf-Mandelbrot law whose flattened head keeps "a"
// near its English rate. It inverts the continuous distribution function,
// ln((r + q) / q) / ln((N + q) / q), which needs no table.
std::size_t zipf_rank(rng_state& r) {
  static const double log_range =
      std::log((static_cast<double>(kVocabularySize) + kZipfShift) / kZipfShift);
  const double u = static_cast<double>(next_u64(r) >> 11) * 0x1.0p-53;
  const auto rank = static_cast<std::size_t>(kZipfShift * std::exp(u * log_range) - kZipfShift);
  return rank < kVocabularySize ? rank : kVocabularySize - 1;
}

// Stop words with their rates per thousand tokens, about as in English
// prose: some 22 % of all tokens.
struct stop_word_rate {
  std::string_view word;
  std::uint32_t per_mille;
};
constexpr std::array<stop_word_rate, 10> kStopWordRates = {{
    {"the", 62},
    {"of", 32},
    {"and", 28},
    {"to", 26},
    {"in", 20},
    {"that", 11},
    {"is", 10},
    {"was", 9},
    {"for", 9},
    {"with", 7},
}};
constexpr std::uint32_t kStopWordPerMille = 214;

// Topic words of chapter c: made from the chapter number, so that every
// chapter has its own, however long the text.
std::string make_topic_word(std::uint64_t seed, std::uint64_t chapter, std::uint32_t index) {
  std::uint64_t x = seed ^ (chapter * 0x100000001b3ULL) ^ (std::uint64_t{index} << 56);
  rng_state r = make_rng(splitmix64(x));
  std::string word;
  const std::uint32_t syllables = between(r, 2, 3);
  for (std::uint32_t i = 0; i < syllables; ++i) append_syllable(r, word);
  word += kTopicEndings[below(r, kTopicEndings.size())];
  return word;
}

// ---- output ----------------------------------------------------------------

constexpr std::size_t kBlockSize = std::size_t{1} << 20;
constexpr std::size_t kLineWidth = 70;

struct output_state {
  std::vector<char> block = std::vector<char>(kBlockSize + 4096);  // bytes not yet written
  std::size_t used = 0;
  std::uint64_t remaining = 0;  // bytes still to produce, block excluded
  bool failed = false;
  std::size_t line_length = 0;
};

bool flush_block(output_state& out) {
  if (!page_text::write_all(STDOUT_FILENO, out.block.data(), out.used)) {
    out.failed = true;
    return false;
  }
  out.used = 0;
  return true;
}

// Appends at most 4096 bytes (a token is far shorter) to the block.
void put(output_state& out, std::string_view bytes) {
  // The page writer keeps its own reserve; this only guards the count.
  if (bytes.size() > out.remaining)
    bytes = bytes.substr(0, static_cast<std::size_t>(out.remaining));
  std::memcpy(out.block.data() + out.used, bytes.data(), bytes.size());
  out.used += bytes.size();
  out.remaining -= bytes.size();
  if (out.used >= kBlockSize) flush_block(out);
}

// Room left for page content: the final "\n\f" of the last page is kept in
// reserve.
bool fits(const output_state& out, std::size_t bytes) { return bytes + 2 <= out.remaining; }

// Writes one token (prefix[0] is free for its separator), wrapping the line
// at the width of a converted page.
void put_word(output_state& out, std::string& token_with_gap) {
  const std::size_t size = token_with_gap.size() - 1;
  if (out.line_length > 0 && out.line_length + 1 + size > kLineWidth) {
    token_with_gap[0] = '\n';
    put(out, token_with_gap);
    out.line_length = size;
  } else if (out.line_length > 0) {
    token_with_gap[0] = ' ';
    put(out, token_with_gap);
    out.line_length += 1 + size;
  } else {
    put(out, std::string_view(token_with_gap).substr(1));
    out.line_length = size;
  }
}

void end_line(output_state& out) {
  if (out.line_length > 0) put(out, "\n");
  out.line_length = 0;
}

// ---- text ------------------------------------------------------------------

struct options {
  std::uint64_t size = 0;
  std::uint64_t seed = 1;
  bool short_pages = false;
};

struct text_state {
  rng_state rng;
  vocabulary words;
  std::uint64_t chapter = 0;
  std::vector<std::string> topic_words;     // of the current chapter
  std::vector<std::string> earlier_topics;  // a sample of earlier chapters' words
  std::uint32_t pages_left_in_chapter = 0;
  std::uint32_t topic_per_mille = 0;
  std::uint64_t page_number = 0;
  std::uint32_t sentence_left = 0;   // words left in the sentence
  std::uint32_t paragraph_left = 0;  // sentences left in the paragraph
  bool sentence_start = true;
  std::string token;  // reused for every token
};

void start_chapter(text_state& t, const options& opt) {
  if (!t.topic_words.empty()) {
    // Keep a bounded sample of old topic words for rare stray mentions.
    if (t.earlier_topics.size() < 4096) {
      t.earlier_topics.push_back(t.topic_words[0]);
    } else {
      t.earlier_topics[below(t.rng, 4096)] = t.topic_words[0];
    }
  }
  ++t.chapter;
  t.topic_words.clear();
  // Short pages get short chapters with few, dense topic words, so that a
  // window of a few pages still finds some of them.
  const std::uint32_t n = opt.short_pages ? between(t.rng, 2, 4) : between(t.rng, 3, 8);
  for (std::uint32_t i = 0; i < n; ++i)
    t.topic_words.push_back(make_topic_word(opt.seed, t.chapter, i));
  t.pages_left_in_chapter = opt.short_pages ? between(t.rng, 4, 12) : between(t.rng, 3, 12);
  t.topic_per_mille = opt.short_pages ? between(t.rng, 50, 90) : between(t.rng, 15, 40);
}

// Picks the next word, lower case and without punctuation.
std::string_view pick_word(text_state& t) {
  const std::uint32_t roll = below(t.rng, 1000);
  if (roll < kStopWordPerMille) {
    std::uint32_t acc = 0;
    for (const auto& s : kStopWordRates) {
      acc += s.per_mille;
      if (roll < acc) return s.word;
    }
  }
  if (roll < kStopWordPerMille + t.topic_per_mille) {
    return t.topic_words[below(t.rng, static_cast<std::uint32_t>(t.topic_words.size()))];
  }
  if (roll == 999 && !t.earlier_topics.empty() && chance(t.rng, 300)) {
    return t.earlier_topics[below(t.rng, static_cast<std::uint32_t>(t.earlier_topics.size()))];
  }
  return word_at(t.words, zipf_rank(t.rng));
}

void append_number(text_state& t, std::string& out) {
  char digits[24];
  int n = 0;
  switch (below(t.rng, 4)) {
    case 0:
      n = std::snprintf(digits, sizeof digits, "%u", between(t.rng, 1700, 2024));
      break;
    case 1:
      n = std::snprintf(digits, sizeof digits, "%u", between(t.rng, 1, 500));
      break;
    case 2:
      n = std::snprintf(digits, sizeof digits, "%u.%u", between(t.rng, 1, 99), below(t.rng, 10));
      break;
    default:
      n = std::snprintf(digits, sizeof digits, "%u.%u.%u", between(t.rng, 1, 12),
                        between(t.rng, 1, 9), between(t.rng, 1, 9));
      break;
  }
  out.append(digits, static_cast<std::size_t>(n));
}

// Builds the next token of running text in t.token: a word or a number, with
// capitalisation and punctuation as its place in the sentence requires.
void make_token(text_state& t) {
  std::string& tok = t.token;
  tok.assign(1, ' ');  // room for the separator
  if (t.sentence_left == 0) {
    t.sentence_left = between(t.rng, 6, 28);
    t.sentence_start = true;
  }
  const bool opens_bracket = !t.sentence_start && chance(t.rng, 8);
  if (opens_bracket) tok += chance(t.rng, 500) ? '(' : '"';
  if (!t.sentence_start && chance(t.rng, 15)) {
    append_number(t, tok);
  } else {
    const std::size_t start = tok.size();
    tok += pick_word(t);
    if (chance(t.rng, 10)) {
      tok += '-';
      tok += pick_word(t);
    } else if (chance(t.rng, 6)) {
      tok += "'s";
    }
    if (t.sentence_start || chance(t.rng, 4)) {
      tok[start] = static_cast<char>(tok[start] - 'a' + 'A');
    }
  }
  if (opens_bracket) tok += tok[1] == '(' ? ')' : '"';
  t.sentence_start = false;
  if (--t.sentence_left == 0) {
    const std::uint32_t roll = below(t.rng, 100);
    tok += roll < 88 ? "." : roll < 93 ? "?" : roll < 95 ? "!" : roll < 98 ? ";" : ":";
  } else if (chance(t.rng, 70)) {
    tok += ',';
  }
}

// Writes one page and its formfeed; false once the size is reached.
bool write_page(text_state& t, output_state& out, const options& opt) {
  if (t.pages_left_in_chapter == 0) start_chapter(t, opt);
  --t.pages_left_in_chapter;
  ++t.page_number;
  const std::uint32_t words = opt.short_pages ? between(t.rng, 5, 30) : between(t.rng, 300, 600);
  char footer[32];
  const int footer_size = opt.short_pages
                              ? 0
                              : std::snprintf(footer, sizeof footer, "\n%llu\n",
                                              static_cast<unsigned long long>(t.page_number));
  const std::size_t reserve = static_cast<std::size_t>(footer_size) + 2;
  bool last = false;
  for (std::uint32_t i = 0; i < words; ++i) {
    make_token(t);
    // Room for the separator, the token, a paragraph break and the page end.
    if (!fits(out, t.token.size() + 2 + reserve)) {
      last = true;
      break;
    }
    put_word(out, t.token);
    if (t.sentence_left == 0 && t.paragraph_left-- == 0) {
      t.paragraph_left = between(t.rng, 2, 7);
      end_line(out);
      put(out, "\n");
    }
  }
  end_line(out);
  if (footer_size > 0 && fits(out, static_cast<std::size_t>(footer_size))) {
    put(out, std::string_view(footer, static_cast<std::size_t>(footer_size)));
  }
  if (last || out.remaining < 64) {
    // The final page: fill what is left with line feeds so that the output
    // has exactly the requested size and ends with a formfeed.
    while (out.remaining > 1) put(out, "\n");
    if (out.remaining == 1) put(out, "\f");
    return false;
  }
  put(out, "\f");
  out.line_length = 0;
  return !out.failed;
}

// ---- command line ----------------------------------------------------------

constexpr std::string_view kUsage =
    "usage: make_page_text <size>[K|M|G] [--seed <n>] [--short-pages]\n";

bool parse_number(std::string_view text, std::uint64_t& value, bool allow_suffix) {
  if (text.empty()) return false;
  std::uint64_t n = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const auto digit = static_cast<std::uint64_t>(text[i] - '0');
    if (n > (UINT64_MAX - digit) / 10) return false;
    n = n * 10 + digit;
  }
  if (i == 0) return false;
  if (i < text.size()) {
    if (!allow_suffix || i + 1 != text.size()) return false;
    int shift = 0;
    switch (text[i]) {
      case 'K':
      case 'k':
        shift = 10;
        break;
      case 'M':
      case 'm':
        shift = 20;
        break;
      case 'G':
      case 'g':
        shift = 30;
        break;
      default:
        return false;
    }
    if (n > (UINT64_MAX >> shift)) return false;
    n <<= shift;
  }
  value = n;
  return true;
}

bool parse_options(int argc, char** argv, options& opt) {
  bool have_size = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--short-pages") {
      opt.short_pages = true;
    } else if (arg == "--seed" && i + 1 < argc) {
      if (!parse_number(argv[++i], opt.seed, false)) return false;
    } else if (!have_size && parse_number(arg, opt.size, true)) {
      have_size = true;
    } else {
      return false;
    }
  }
  return have_size;
}

}  // namespace

int main(int argc, char** argv) {
  options opt;
  if (!parse_options(argc, argv, opt)) {
    std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
    return 1;
  }
  text_state t;
  t.rng = make_rng(opt.seed);
  t.words = make_vocabulary(opt.seed);
  output_state out;
  out.remaining = opt.size;
  while (out.remaining > 0 && !out.failed && write_page(t, out, opt)) {
  }
  if (!out.failed) flush_block(out);
  if (out.failed) {
    std::fprintf(stderr, "make_page_text: write error: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
