// pdf_read: reads a PDF as both programs read it, its page text and, when
// asked, its typography, and prints what the typography holds: the
// measure of what reading the typography costs beside the text alone.
//
//   pdf_read [--typography] [--jobs=N] FILE.pdf
//
// The page text is read to its end and its bytes counted. With
// --typography the fonts and the outline are read too, on the same
// threads, and the terms' typographic counts made from them. The summary
// goes to standard output as lines of "name<TAB>value". Exit status 0 when
// the PDF was read, 1 otherwise.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fd_io.h"
#include "jobs.h"
#include "page_input.h"
#include "term_typography.h"
#include "word_rules.h"

int main(int argc, char** argv) {
  bool typography = false;
  unsigned jobs = page_text::usable_processors();
  const char* name = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--typography") {
      typography = true;
    } else if (arg.starts_with("--jobs=")) {
      jobs = page_text::parse_jobs(arg.substr(7)).value_or(0);
    } else {
      name = argv[i];
    }
  }
  if (name == nullptr || jobs == 0) {
    std::fputs("usage: pdf_read [--typography] [--jobs=N] FILE.pdf\n", stderr);
    return 1;
  }
  const page_text::unique_fd file(::open(name, O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    std::fprintf(stderr, "pdf_read: cannot open %s\n", name);
    return 1;
  }
  const page_text::page_input input =
      page_text::open_page_input(file.get(), name, {.typography = typography, .jobs = jobs});
  if (!input.is_pdf || input.pdf != page_text::pdf_status::ok) {
    std::fprintf(stderr, "pdf_read: %s is not a PDF that can be read\n", name);
    return 1;
  }
  std::size_t bytes = 0;
  char block[1 << 16];
  for (ssize_t got; (got = page_text::read_block(input.fd, block, sizeof block)) > 0;) {
    bytes += static_cast<std::size_t>(got);
  }
  std::printf("text bytes\t%zu\n", bytes);
  if (!typography) return 0;

  const page_text::document_typography& t = input.typography;
  std::size_t styles[4] = {};
  std::size_t larger = 0;
  std::size_t phrases = 0;
  for (const auto& page : t.pages) {
    for (const page_text::styled_word& word : page) {
      ++styles[static_cast<int>(word.style)];
      larger += word.larger ? 1 : 0;
      phrases += word.continues ? 0 : 1;
    }
  }
  std::size_t placed = 0;
  for (const page_text::outline_item& item : t.outline) placed += item.page >= 0 ? 1 : 0;
  const page_text::term_typography terms(t, *page_text::make_word_rules(false, ""));
  std::printf("pages\t%zu\n", t.pages.size());
  std::printf("mono words\t%zu\nbold words\t%zu\nitalic words\t%zu\n", styles[1], styles[2],
              styles[3]);
  std::printf("larger words\t%zu\nlarger words in the body style\t%zu\nphrases\t%zu\n", larger,
              styles[0], phrases);
  std::printf("outline items\t%zu\noutline items placed on a page\t%zu\n", t.outline.size(),
              placed);
  std::printf("terms that stand out\t%zu\n", terms.size());
  return 0;
}
