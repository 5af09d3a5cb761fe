#include "candidates.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "fd_io.h"
#include "page_text.h"
#include "running_heads.h"

namespace termsift {

namespace {

// Copies `from` to its end into `to`. A failed first read makes the input
// unreadable, as for the counting.
candidates_read copy_input(int from, int to) {
  const std::size_t size = page_text::kBlockSize;
  std::unique_ptr<char[]> block = std::make_unique_for_overwrite<char[]>(size);
  for (bool any = false;; any = true) {
    const ssize_t got = page_text::read_block(from, block.get(), size);
    if (got < 0) return any ? candidates_read::read_error : candidates_read::unreadable;
    if (got == 0) return candidates_read::ok;
    if (!page_text::write_all(to, block.get(), static_cast<std::size_t>(got))) {
      return candidates_read::copy_failed;
    }
  }
}

candidates_read status_of(page_text::read_status status) {
  switch (status) {
    case page_text::read_status::ok:
      return candidates_read::ok;
    case page_text::read_status::unreadable:
      return candidates_read::unreadable;
    case page_text::read_status::read_error:
      break;
  }
  return candidates_read::read_error;
}

// The word rules of the running-head finder that cut as `rules` do: the
// Unicode rules with their split characters, or the byte rules with the
// bytes that `rules` adds to white space as split bytes.
page_text::word_rules finder_rules(const term_rules& rules) {
  page_text::word_rules words;
  if (rules.unicode) {
    words.unicode = true;
    words.unicode_split = rules.unicode_split;
    return words;
  }
  for (unsigned c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    if (rules.is_white_space(b) && !page_text::is_white_space(b)) words.split_bytes.push_back(b);
  }
  return words;
}

}  // namespace

candidates_read count_candidate_terms(int fd, const std::string& lead, const term_rules& rules,
                                      bool keep_spellings, term_counts& counts,
                                      const std::vector<std::string>& titles) {
  page_text::unique_fd copy;
  off_t start = ::lseek(fd, 0, SEEK_CUR);
  if (start < 0 || !lead.empty()) {
    copy.reset(page_text::make_temporary_file());
    if (copy.get() < 0) return candidates_read::copy_failed;
    if (!page_text::write_all(copy.get(), lead.data(), lead.size())) {
      return candidates_read::copy_failed;
    }
    // The lead counts as read: a failed first read of the rest is a read
    // error then.
    candidates_read copied = copy_input(fd, copy.get());
    if (copied == candidates_read::unreadable && !lead.empty())
      copied = candidates_read::read_error;
    if (copied != candidates_read::ok) return copied;
    fd = copy.get();
    start = 0;
    if (::lseek(fd, 0, SEEK_SET) != 0) return candidates_read::copy_failed;
  }
  // The filter is sized by the text (see run_filter.h).
  std::uint64_t bytes = 0;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > start) {
    bytes = static_cast<std::uint64_t>(info.st_size - start);
  }
  page_text::byte_spans heads;
  const page_text::read_status found =
      page_text::find_running_heads(fd, finder_rules(rules), heads, page_text::kBlockSize);
  if (found != page_text::read_status::ok) return status_of(found);
  if (::lseek(fd, start, SEEK_SET) != start) return candidates_read::read_error;
  run_filter filter(bytes);
  const page_text::read_status first = count_runs(fd, filter, page_text::kBlockSize, rules);
  if (first != page_text::read_status::ok) {
    return first == page_text::read_status::unreadable ? candidates_read::read_error
                                                       : status_of(first);
  }
  filter.forget_seen();
  if (::lseek(fd, start, SEEK_SET) != start) return candidates_read::read_error;
  const run_hash_set outline_runs = runs_of_titles(titles, rules);
  const page_text::read_status second = count_terms(fd, filter, heads, keep_spellings, counts,
                                                    page_text::kBlockSize, rules, &outline_runs);
  // The stems are only read by id from here on: their slots go.
  counts.stems.forget_slots();
  // A text that cannot be read the second time was read once: its error is
  // a read error, never "unable to open".
  return second == page_text::read_status::ok ? candidates_read::ok : candidates_read::read_error;
}

void print_candidates(std::FILE* out, const std::vector<candidate>& terms, bool details) {
  std::fputs("#candidates\n", out);
  for (const candidate& term : terms) {
    std::fwrite(term.text.data(), 1, term.text.size(), out);
    if (details) {
      const term_figures& f = term.figures;
      std::fprintf(out, "\t%llu\t%llu\t%llu\t%llu\t%.4f\t",
                   static_cast<unsigned long long>(f.occurrences),
                   static_cast<unsigned long long>(f.pages),
                   static_cast<unsigned long long>(f.first_page + 1),
                   static_cast<unsigned long long>(f.last_page + 1), term.score);
      std::fwrite(term.spelling.data(), 1, term.spelling.size(), out);
      // The typographic shares, of the occurrences in the page text (at
      // most 1), and the occurrences in outline titles.
      const page_text::typographic_counts& t = term.typography;
      auto share = [&f](std::uint32_t n) {
        return f.occurrences == 0
                   ? 0.0
                   : std::min(1.0, static_cast<double>(n) / static_cast<double>(f.occurrences));
      };
      std::fprintf(out, "\t%.2f\t%.2f\t%.2f\t%.2f\t%u", share(t.mono), share(t.bold),
                   share(t.italic), share(t.larger), static_cast<unsigned>(t.outline));
    }
    std::fputc('\n', out);
  }
  std::fputc('\n', out);
}

}  // namespace termsift
