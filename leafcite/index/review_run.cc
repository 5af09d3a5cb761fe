/*
 * Runs a whole review: reads the text, scans it for the keywords, and writes the page with one row
 * per keyword. read_ordered_keywords comes first and fills both the keyword list that the
 * vocabulary is made from and the lines in their given order. run_review scans a temporary copy of
 * the text, keeps the text itself in memory for the contexts, and joins the two by page index. A
 * failed read returns before anything is written to the output.
 */
#include "review_run.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "fd_io.h"
#include "index_scanner.h"
#include "index_vocabulary.h"
#include "keyword_check.h"
#include "label_source.h"
#include "line_reader.h"
#include "locator_choice.h"
#include "locator_ranges.h"
#include "messages.h"
#include "page_filter.h"
#include "page_text.h"
#include "review_contexts.h"
#include "review_page.h"
#include "running_heads.h"
#include "unicode_rules.h"

namespace leafcite {

namespace {

// Used when the options leave range_length at 0.
constexpr std::uint64_t kIndexRangeLength = 3;

// Reads `lead` and then `fd` to its end into `text`.
page_text::read_status read_whole(int fd, std::string_view lead, std::string& text) {
  text.assign(lead);
  std::unique_ptr<char[]> block(new char[page_text::kBlockSize]);
  // Bytes in lead were read from this input already, so a failure after them counts as a read
  // error and not as an unreadable input.
  bool any_read = !lead.empty();
  for (;;) {
    const ssize_t got = page_text::read_block(fd, block.get(), page_text::kBlockSize);
    if (got < 0) {
      return any_read ? page_text::read_status::read_error : page_text::read_status::unreadable;
    }
    any_read = true;
    if (got == 0) return page_text::read_status::ok;
    text.append(block.get(), static_cast<std::size_t>(got));
  }
}

// `text` in a new temporary file, positioned at its start; -1 on failure.
int temporary_copy(std::string_view text) {
  const int fd = page_text::make_temporary_file();
  if (fd < 0) return -1;
  // Writing leaves the offset at the end, so it has to go back for the first reader. On success
  // the descriptor belongs to the caller.
  if (!page_text::write_all(fd, text.data(), text.size()) || ::lseek(fd, 0, SEEK_SET) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The locators as --index writes them after the heading, ", " between
// them; a page with an empty label is an empty locator there too.
std::string locator_text(const std::vector<std::uint64_t>& pages, const page_naming& naming,
                         std::uint64_t range_length) {
  std::string out;
  // A flag and not out.empty(), because the first locator may be empty: an empty one followed by 4
  // must give ", 4".
  bool first = true;
  for (const locator& l : make_locators(pages, naming, range_length)) {
    if (!first) out += ", ";
    first = false;
    out += l.first;
    if (l.range) {
      // A plain range reads 4–7 with an en dash; a prefixed one is joined by a word.
      out += l.prefixed ? " to " : "\xE2\x80\x93";
      out += l.last;
    }
  }
  return out;
}

}  // namespace

// lines and keys grow together, so an index into one is valid for the other. The key has to equal
// the line in the vocabulary, as run_review looks it up there.
page_text::read_status read_ordered_keywords(int fd, keyword_list& keywords,
                                             ordered_keywords& ordered, bool unicode) {
  std::unordered_set<std::string> seen;
  return for_each_line(fd, [&](std::string_view line) {
    add_keyword_line(keywords, line, unicode);
    // The key as add_keyword_line makes it.
    if (line.empty() || line.front() == '#') return;
    std::string key;
    if (unicode) {
      key = page_text::normalise_text(line);
      if (key.empty()) return;
    } else {
      key.assign(line);
      for (char& c : key) c = static_cast<char>(page_text::to_lower(static_cast<unsigned char>(c)));
    }
    // Wick followed by wick gives one row, under the first spelling. The set keeps its own copy,
    // so the key can be moved afterwards.
    if (!seen.insert(key).second) return;
    ordered.lines.emplace_back(line);
    ordered.keys.push_back(std::move(key));
  });
}

index_run_status run_review(const index_input& input, const keyword_list& keywords,
                            const ordered_keywords& ordered, const options& o,
                            const page_labels& labels, bool page_labels_valid,
                            const review_source& source, std::FILE* out) {
  index_run_status status;
  std::string text;
  status.read = read_whole(input.fd, input.lead, text);
  if (status.read != page_text::read_status::ok) return status;
  // The scanners read from a descriptor, and more than one pass may be needed. The input cannot
  // serve for that: it has been read to its end and may not be seekable.
  const page_text::unique_fd copy(temporary_copy(text));
  if (copy.get() < 0) {
    status.read = page_text::read_status::read_error;
    return status;
  }

  byte_spans heads;
  if (o.skip_running_heads) {
    status.read = page_text::find_running_heads(copy.get(), o.rules, heads);
    if (status.read != page_text::read_status::ok) return status;
    // The search for running heads has moved the offset, and the scan must start at the beginning
    // again.
    if (::lseek(copy.get(), 0, SEEK_SET) != 0) {
      status.read = page_text::read_status::read_error;
      return status;
    }
  }
  const index_vocabulary vocabulary =
      make_vocabulary(keywords, {true, o.fold_plurals, true, o.terms_only}, o.rules);
  page_filter filter(o.skip_pages, heads);
  index_scan_result result;
  // Needed just when choose_locators runs below.
  result.page_evidence = o.locators != 0;
  status.read = scan_index(copy.get(), vocabulary, o.stop_at_punctuation, o.rules, filter, result);
  if (status.read != page_text::read_status::ok) return status;
  // The contexts are cut from the text as the scan saw it.
  page_filter text_filter(o.skip_pages, heads);
  // Works in place and keeps the length. It has to be done before contexts are cut, or they could
  // show text that the scan did not count.
  if (!text_filter.empty()) text_filter.apply(text.data(), text.size());

  if (input.check_page_count) check_page_count(result.text_pages, labels);
  const page_naming naming{labels, page_labels_valid, page_labels_valid ? label_count(labels) : 0};
  const std::uint64_t range_length = o.range_length != 0 ? o.range_length : kIndexRangeLength;

  // With --locators a row cites the pages that --index chooses; its strip
  // still shows every page of the term.
  std::vector<index_entry> cited;
  // The keys are views, so the map is filled after choose_locators has finished with the entries,
  // and cited must not change from then on.
  std::unordered_map<std::string_view, std::size_t> cited_at;
  if (o.locators != 0) {
    cited = index_entries(vocabulary, result);
    choose_locators(cited, result, input.typography, o.rules, o.locators, naming, range_length);
    for (std::size_t i = 0; i < cited.size(); ++i) cited_at.emplace(cited[i].heading, i);
  }

  review_page page;
  page.book = source.book;
  page.page_labels.reserve(result.text_pages);
  for (std::uint64_t p = 0; p < result.text_pages; ++p) {
    page.page_labels.push_back(page_name(naming, p).value_or("ERROR"));
  }
  if (source.outline != nullptr) {
    for (const page_text::outline_item& item : *source.outline) {
      // A negative page names no place in the text, and the cast to unsigned would turn it into a
      // huge index.
      if (item.depth == 0 && item.page >= 0) {
        page.sections.push_back({item.title, static_cast<std::uint64_t>(item.page)});
      }
    }
  }

  // One finder serves all rows, so a page that many terms share is cut into tokens once. It holds
  // views into text, which must stay untouched from here on.
  context_finder contexts(text, o.fold_plurals, o.rules);
  page.rows.reserve(ordered.keys.size());
  for (std::size_t i = 0; i < ordered.keys.size(); ++i) {
    const std::string& key = ordered.keys[i];
    review_row row;
    std::vector<std::uint64_t> cited_pages;  // the pages its locators name
    row.line = ordered.lines[i];
    // Stays the heading if the vocabulary does not know the key; the row then appears without
    // pages, so that no keyword line is lost from the list.
    row.heading = key;
    std::vector<std::uint32_t> counts;
    // The binary search relies on sorted lines and may stop at a greater one, hence the test for
    // equality.
    const auto at = std::lower_bound(vocabulary.lines.begin(), vocabulary.lines.end(), key);
    if (at != vocabulary.lines.end() && *at == key) {
      const std::size_t line = static_cast<std::size_t>(at - vocabulary.lines.begin());
      const std::uint32_t class_id = vocabulary.line_class[line];
      const std::uint32_t phrase_id = vocabulary.line_phrase[line];
      // A line belongs to a class or a phrase. The class heading can differ from the key, and
      // lines of the same class show the same pages and counts.
      if (class_id != index_vocabulary::kNone) {
        row.heading = vocabulary.class_heading[class_id];
        row.pages = page_indexes(result.class_pages[class_id]);
        counts = occurrence_counts(result.class_counts[class_id]);
      } else if (phrase_id != index_vocabulary::kNone) {
        row.heading = vocabulary.phrase_heading[phrase_id];
        row.pages = page_indexes(result.phrase_pages[phrase_id]);
        counts = occurrence_counts(result.phrase_line_counts[phrase_id]);
      }
      // Must come before the heading is respelled for display, since the map knows it as the
      // vocabulary writes it. A heading that is not found leaves the row without locators.
      const auto chosen = cited_at.find(row.heading);
      if (chosen != cited_at.end()) {
        const std::vector<page_index>& pages = cited[chosen->second].pages;
        cited_pages.assign(pages.begin(), pages.end());
      }
      row.heading = display_spelling(row.heading, vocabulary.spelled, result.spellings);
    }
    row.counts.assign(counts.begin(), counts.end());
    if (o.locators == 0) cited_pages = row.pages;
    // A page beyond the labels is written ERROR, and said so, as in the
    // reference lines.
    if (naming.labels_valid) {
      // Counts the cited pages only, so a row gives at most one message, with the number of pages
      // out of range.
      const auto beyond = std::count_if(cited_pages.begin(), cited_pages.end(),
                                        [&](std::uint64_t p) { return p >= naming.label_count; });
      if (beyond > 0) {
        write_message("Error: page_labels index out of range", static_cast<std::uint64_t>(beyond));
      }
    }
    row.locators = locator_text(cited_pages, naming, range_length);
    // Chosen from all pages of the term, so a context may come from a page that the locators leave
    // out.
    for (const std::uint64_t p : context_pages(row.pages, row.counts)) {
      review_context context;
      // The finder splits words more simply than the scan and may miss an occurrence; the row then
      // has one context fewer.
      if (contexts.find(p, key, context)) {
        row.contexts.push_back(std::move(context));
      }
    }
    page.rows.push_back(std::move(row));
  }

  status.written = write_review_page(out, page);
  // Warnings wait until the page is written, so a failed write is not followed by advice on the
  // keywords.
  if (status.written && o.check_keywords) {
    for (const std::string& warning : keyword_warnings(vocabulary, result)) write_message(warning);
  }
  return status;
}

}  // namespace leafcite
