#include "reference_output.h"

#include <charconv>
#include <string_view>

#include "messages.h"

namespace leafcite {

namespace {

void write_number(std::FILE* out, std::uint64_t n) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
  std::fwrite(buffer, 1, static_cast<std::size_t>(result.ptr - buffer), out);
}

// How many pages of `list` have no label. Pages are ascending, so they are
// the last ones.
std::uint64_t pages_without_label(const page_list& list, std::uint64_t labels) {
  if (list.gaps.empty() || list.last < labels) return 0;
  std::uint64_t missing = 0;
  for_each_page(list, [&](page_index page) { missing += page >= labels ? 1 : 0; });
  return missing;
}

}  // namespace

bool write_references(std::FILE* out, const keyword_pages& result, const page_labels& labels,
                      bool page_labels_valid) {
  const std::uint64_t labelled = page_labels_valid ? label_count(labels) : 0;
  for (const page_text::word_id id : sorted_phrases(result)) {
    const page_list& pages = result.pages[id];
    // The message of a missing label is written while its line is being
    // formed, so it goes out before the line does.
    if (page_labels_valid) {
      const std::uint64_t missing = pages_without_label(pages, labelled);
      if (missing > 0) write_message("Error: page_labels index out of range", missing);
    }
    const std::string_view phrase = page_text::word_text(result.phrases, id);
    std::fwrite(phrase.data(), 1, phrase.size(), out);
    for_each_page(pages, [&](page_index page) {
      std::fputs(", ", out);
      if (!page_labels_valid) {
        write_number(out, page + 1);
      } else if (page < labelled) {
        write_page_label(out, labels, page);
      } else {
        std::fputs("ERROR", out);
      }
    });
    std::fputc('\n', out);
    if (std::ferror(out)) return false;
  }
  std::fputc('\n', out);
  return !std::ferror(out);
}

}  // namespace leafcite
