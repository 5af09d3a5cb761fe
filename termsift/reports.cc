#include "reports.h"

#include <string>
#include <vector>

#include "word_table.h"

namespace termsift {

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

// Looks every token up in a small table of the keywords alone, which stays
// in cache, and collects the keyword line in a buffer written out in large
// pieces.
struct reading_order_sink {
  static constexpr bool kEveryWord = false;

  const page_text::word_table& keywords;
  std::vector<bool>& written;
  bool repeat;
  std::FILE* out;
  std::string line{};
  page_text::word_id last_printed = page_text::kNoWord;

  void on_word(std::string_view token) {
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

page_text::read_status print_reading_order(int fd, std::FILE* out, const keyword_set& keywords,
                                           bool repeat) {
  page_text::word_table table;
  for (const std::string& word : keywords) page_text::intern_word(table, word);
  std::vector<bool> written(keywords.size());
  reading_order_sink sink{.keywords = table, .written = written, .repeat = repeat, .out = out};
  const page_text::read_status status = page_text::scan_page_text(fd, sink);
  sink.flush();
  return status;
}

}  // namespace termsift
