/*
 * Turns a stop-word list, built in or read from a file, into distinct tokens in order of first
 * occurrence. read_stop_words finds the text; stop_words_of_text blanks its comment lines and
 * scans the rest through stop_word_sink. The sink appends to a vector it does not own and uses its
 * table of seen tokens to drop repeats.
 */
#include "stop_words.h"

#include <fcntl.h>
#include <unistd.h>

#include "fd_io.h"
#include "page_scan.h"
#include "word_table.h"

namespace termsift {

namespace {

// Collects the countable tokens of a list, each once.
struct stop_word_sink {
  static constexpr bool kEveryWord = false;
  static constexpr bool kCountedTokensOnly = true;
  page_text::word_table seen;
  std::vector<std::string>& words;

  void on_word(std::string_view token) {
    if (token.size() < 2) return;
    // Relies on ids being handed out densely from 0: a new token gets the id words.size(), a
    // repeat a smaller one. So `seen` and `words` must start empty and grow together.
    if (page_text::intern_word(seen, token) == words.size()) words.emplace_back(token);
  }
  void on_formfeed() {}
};

// The whole file `name`, or false when it cannot be opened or read.
bool read_whole_file(const std::string& name, std::string& text) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[1 << 16];
  bool ok = true;
  for (;;) {
    const ssize_t got = page_text::read_block(fd, buffer, sizeof buffer);
    if (got <= 0) {
      // Zero is the end of the file; a negative result is a failure, and `text` may then hold a
      // part.
      ok = got == 0;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return ok;
}

}  // namespace

std::vector<std::string> stop_words_of_text(std::string_view text,
                                            const page_text::word_rules& rules) {
  // Comment lines become empty lines, so that the rest is cut into words
  // exactly as page text is.
  std::string words_only;
  words_only.reserve(text.size());
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    if (text[start] == '#') {
      words_only += '\n';
    } else {
      words_only.append(text.substr(start, end - start));
    }
    start = end;
  }
  std::vector<std::string> words;
  stop_word_sink sink{.seen = {}, .words = words};
  page_text::scan_text(words_only, sink, rules);
  return words;
}

stop_words_status read_stop_words(std::string_view value, const page_text::word_rules& rules,
                                  std::vector<std::string>& words) {
  std::string text;
  bool builtin = false;
  for (const builtin_stop_list& list : kBuiltinStopLists) {
    if (list.name == value) {
      text = list.text;
      builtin = true;
    }
  }
  // A built-in name wins over a file of the same name. When the file is unreadable, `words` stays
  // as it was.
  if (!builtin && !read_whole_file(std::string(value), text)) {
    return stop_words_status::unreadable;
  }
  words = stop_words_of_text(text, rules);
  return words.empty() ? stop_words_status::empty : stop_words_status::ok;
}

}  // namespace termsift
