#include "reports.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "word_table.h"

namespace termsift {

void write_argument_header(std::FILE* out, std::string_view name, std::int32_t window_size) {
  std::fputs("#arguments - input file: ", out);
  std::fwrite(name.data(), 1, name.size(), out);
  std::fprintf(out, " - window size: %d\n", window_size);
}

void print_keywords_only(std::FILE* out, const keywords_by_count& by_count) {
  std::fputs("#keywords_only\n", out);
  for (auto it = by_count.rbegin(); it != by_count.rend(); ++it) {
    for (const std::string& word : it->second) {
      std::fwrite(word.data(), 1, word.size(), out);
      std::fputc('\n', out);
    }
  }
  std::fputc('\n', out);
}

void print_frequency(std::FILE* out, const keywords_by_count& by_count) {
  std::fputs("#frequency (keyword frequency)\n", out);
  for (auto it = by_count.rbegin(); it != by_count.rend(); ++it) {
    std::fprintf(out, "%llu ", static_cast<unsigned long long>(it->first));
    for (const std::string& word : it->second) {
      std::fwrite(word.data(), 1, word.size(), out);
      std::fputc(' ', out);
    }
    std::fputc('\n', out);
  }
  std::fputc('\n', out);
}

namespace {

// A quick test that rules out most tokens that are not keywords before the
// keyword table is searched. Most tokens of a text are not keywords, and the
// table of a long document's keywords outgrows the fastest caches, so each
// search of it would cost a cache miss. The test has no false negatives:
//
//   lengths  one bit for every token length that some keyword has (lengths
//            of 63 and more share the last bit);
//   bits     a bitmap of about 16 bits per keyword, 64 bits to a word, in
//            which each keyword sets two bits of the word that its hash
//            picks. A token whose two bits are not both set is no keyword.
//
// Of the tokens that are no keywords, about one in a hundred passes both
// (the bitmap alone lets two in a hundred through), so the table is searched
// little more often than a keyword occurs.
struct keyword_filter {
  std::uint64_t lengths = 0;
  std::vector<std::uint64_t> bits;
  std::uint64_t word_mask = 0;

  static std::uint64_t length_bit(std::size_t size) {
    return std::uint64_t{1} << (size < 63 ? size : 63);
  }
  // The bitmap word of hash `h`, and the two bits in it. The word is taken
  // from the high bits, the two bit numbers from lower ones, so that the
  // three are independent of each other and of the table's own slot index.
  std::size_t word_of(std::uint64_t h) const {
    return static_cast<std::size_t>((h >> 40) & word_mask);
  }
  static std::uint64_t bits_of(std::uint64_t h) {
    return (std::uint64_t{1} << ((h >> 28) & 63)) | (std::uint64_t{1} << ((h >> 34) & 63));
  }

  explicit keyword_filter(const page_text::word_table& keywords) {
    const std::uint32_t count = page_text::word_count(keywords);
    std::size_t words = 1;
    while (words * 4 < count && words < (std::size_t{1} << 20)) words *= 2;
    bits.assign(words, 0);
    word_mask = words - 1;
    for (page_text::word_id id = 0; id < count; ++id) {
      const std::string_view word = page_text::word_text(keywords, id);
      lengths |= length_bit(word.size());
      const std::uint64_t h = page_text::hash_word(word);
      bits[word_of(h)] |= bits_of(h);
    }
  }

  bool may_hold(std::string_view token) const {
    if ((lengths & length_bit(token.size())) == 0) return false;
    const std::uint64_t h = page_text::hash_word(token);
    const std::uint64_t want = bits_of(h);
    return (bits[word_of(h)] & want) == want;
  }
};

// Looks every token up in a small table of the keywords alone, behind the
// filter above, and collects the keyword line in a buffer written out in
// large pieces.
struct reading_order_sink {
  static constexpr bool kEveryWord = false;

  const page_text::word_table& keywords;
  const keyword_filter& filter;
  std::vector<bool>& written;
  bool repeat;
  std::FILE* out;
  std::string line{};
  page_text::word_id last_printed = page_text::kNoWord;

  void on_word(std::string_view token) {
    if (!filter.may_hold(token)) return;
    const page_text::word_id id = page_text::find_word(keywords, token);
    if (id == page_text::kNoWord || id == last_printed) return;
    if (!repeat) {
      if (written[id]) return;
      written[id] = true;
    }
    if (last_printed != page_text::kNoWord) line += ' ';
    line += token;
    last_printed = id;
    if (line.size() >= (std::size_t{1} << 16)) flush();
  }

  void on_formfeed() {}

  void flush() {
    std::fwrite(line.data(), 1, line.size(), out);
    line.clear();
  }
};

}  // namespace

void print_reading_order_once(std::FILE* out, const counted_text& text,
                              const keyword_set& keywords) {
  std::vector<page_text::word_id> ids;
  for (const std::string& word : keywords) {
    const page_text::word_id id = page_text::find_word(text.words, word);
    if (id != page_text::kNoWord && id >= text.first_plain_word && text.document_counts[id] > 0) {
      ids.push_back(id);
    }
  }
  std::sort(ids.begin(), ids.end());
  const char* separator = "";
  for (const page_text::word_id id : ids) {
    const std::string_view word = page_text::word_text(text.words, id);
    std::fputs(separator, out);
    std::fwrite(word.data(), 1, word.size(), out);
    separator = " ";
  }
}

page_text::read_status print_reading_order(int fd, std::FILE* out, const keyword_set& keywords,
                                           bool repeat, const page_text::word_rules& rules) {
  page_text::word_table table;
  for (const std::string& word : keywords) page_text::intern_word(table, word);
  const keyword_filter filter(table);
  std::vector<bool> written(keywords.size());
  reading_order_sink sink{
      .keywords = table, .filter = filter, .written = written, .repeat = repeat, .out = out};
  const page_text::read_status status = page_text::scan_page_text(fd, sink, rules);
  sink.flush();
  return status;
}

void write_reading_order_report(std::FILE* out, const counted_text& text,
                                const keyword_set& keywords) {
  std::fputs("#reading_order (keywords listed in reading order, with no repeats)\n", out);
  print_reading_order_once(out, text, keywords);
  std::fputs("\n\n", out);
}

bool write_reading_order_repeat_report(std::FILE* out, int fd, off_t offset,
                                       const keyword_set& keywords,
                                       const page_text::word_rules& rules) {
  std::fputs("#reading_order_repeat (keywords listed in reading order ~with~ repeats)\n", out);
  if (::lseek(fd, offset, SEEK_SET) == offset &&
      print_reading_order(fd, out, keywords, true, rules) != page_text::read_status::ok) {
    return false;
  }
  std::fputs("\n\n", out);
  return true;
}

}  // namespace termsift
