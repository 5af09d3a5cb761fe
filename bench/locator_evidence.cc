// The evidence of every (entry, page) of an index run, for fitting the
// locator model (bench/fit_locators.py): the page text is scanned as
// `leafcite OPTIONS PAGE_TEXT KEYWORDS` scans it (OPTIONS as leafcite reads
// them, --index as a rule), and instead of the index, one TSV line per page
// of every entry is written:
//
//   heading <TAB> page (from 1) <TAB> occurrences <TAB> usable (0 for a
//   contents-like page) <TAB> the features of locator_features.h
//
// after a header line naming the columns. PAGE_TEXT is a file of page text
// or a PDF, whose typography is read as leafcite reads it for --locators.
//
//   locator_evidence --index body.txt keywords.txt > evidence.tsv
//   locator_evidence --index book.pdf keywords.txt > evidence.tsv
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "index_scanner.h"
#include "index_vocabulary.h"
#include "jobs.h"
#include "keyword_list.h"
#include "locator_features.h"
#include "page_filter.h"
#include "page_input.h"
#include "running_heads.h"
#include "subentries.h"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "locator_evidence: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const leafcite::command_line line = leafcite::read_command_line(args);
  if (!line.fault.empty()) return fail(line.fault);
  if (line.positional.size() != 2)
    return fail("usage: locator_evidence [OPTIONS] PAGE_TEXT KEYWORDS");
  const leafcite::options& o = line.options;
  const std::string text_name(line.positional[0]);
  const std::string keywords_name(line.positional[1]);

  leafcite::keyword_list keywords;
  const int keywords_fd = ::open(keywords_name.c_str(), O_RDONLY);
  if (keywords_fd < 0 || leafcite::read_keyword_list(keywords_fd, keywords, o.rules.unicode) !=
                             page_text::read_status::ok) {
    return fail("cannot read " + keywords_name);
  }
  ::close(keywords_fd);

  page_text::unique_fd file(::open(text_name.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return fail("cannot open " + text_name);
  const page_text::page_input input = page_text::open_page_input(
      file.get(), text_name,
      {.text = true, .labels = false, .typography = true, .jobs = page_text::usable_processors()});
  if (input.fd < 0 || !input.lead.empty()) return fail("cannot read " + text_name);
  const int fd = input.fd;
  leafcite::byte_spans heads;
  if (o.skip_running_heads) {
    if (page_text::find_running_heads(fd, o.rules, heads) != page_text::read_status::ok ||
        ::lseek(fd, 0, SEEK_SET) != 0) {
      return fail("cannot read " + text_name);
    }
  }
  const leafcite::index_vocabulary vocabulary =
      leafcite::make_vocabulary(keywords,
                                {o.each_keyword || o.terms_only || o.subentries, o.fold_plurals,
                                 o.display_case, o.terms_only},
                                o.rules);
  leafcite::page_filter filter(o.skip_pages, heads);
  leafcite::index_scan_result result;
  result.page_evidence = true;
  if (leafcite::scan_index(fd, vocabulary, o.stop_at_punctuation, o.rules, filter, result) !=
      page_text::read_status::ok) {
    return fail("cannot read " + text_name);
  }
  page_text::term_typography typography;
  if (input.is_pdf) typography = {input.typography, o.rules};
  const leafcite::locator_context context{result.page_words, result.page_shapes,
                                          typography.empty() ? nullptr : &typography};
  std::string out = "heading\tpage\tcount\tusable";
  for (const std::string_view name : leafcite::kLocatorFeatureNames) {
    out += '\t';
    out += name;
  }
  out += '\n';
  char number[32];
  std::vector<leafcite::index_entry> entries = leafcite::index_entries(vocabulary, result);
  if (o.subentries) entries = leafcite::arrange_subentries(vocabulary, std::move(entries));
  // A subentry keeps its whole heading («tick alignment»), as the bench's
  // scorer joins a subentry's line to its entry's.
  for (const leafcite::index_entry& entry : entries) {
    std::vector<bool> usable;
    const std::vector<leafcite::locator_row> rows =
        leafcite::locator_features(entry, context, usable);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      out += entry.heading;
      std::snprintf(number, sizeof number, "\t%llu\t%u\t%d",
                    static_cast<unsigned long long>(entry.pages[i] + 1), entry.counts[i],
                    usable[i] ? 1 : 0);
      out += number;
      for (const double value : rows[i]) {
        std::snprintf(number, sizeof number, "\t%.6g", value);
        out += number;
      }
      out += '\n';
    }
    if (out.size() > (1u << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
