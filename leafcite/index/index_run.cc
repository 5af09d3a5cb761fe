/*
 * Runs one indexing job from page text to written output. run_index takes either the plain phrase
 * scan or the fuller index scan, as needs_index_scan decides, and both paths end in the same list
 * of entries for write_index. The index path may read the text twice, first for running heads, and
 * so needs a descriptor that can be rewound. Page counts are checked between scan and output, and
 * a reading failure returns before anything is written.
 */
#include "index_run.h"

#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fd_io.h"
#include "index_formats.h"
#include "index_scanner.h"
#include "index_vocabulary.h"
#include "keyword_check.h"
#include "label_source.h"
#include "locator_choice.h"
#include "messages.h"
#include "page_filter.h"
#include "phrase_scanner.h"
#include "subentries.h"

namespace leafcite {

namespace {

// A descriptor closed with its owner.
struct owned_fd {
  int fd = -1;
  ~owned_fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Copies `lead` and then `fd` to its end into a new temporary file,
// positioned at its start; -1 when that fails (`status` tells a read
// error).
int copy_to_temporary(int fd, std::string_view lead, page_text::read_status& status) {
  const int copy = page_text::make_temporary_file();
  if (copy < 0) return -1;
  // The lead was already taken from `fd`, so it must go in first for the copy to hold the whole
  // text in order.
  if (!page_text::write_all(copy, lead.data(), lead.size())) {
    ::close(copy);
    return -1;
  }
  std::unique_ptr<char[]> block(new char[page_text::kBlockSize]);
  bool any_read = !lead.empty();
  for (;;) {
    const ssize_t got = page_text::read_block(fd, block.get(), page_text::kBlockSize);
    if (got < 0) {
      // A failure before any byte came is `unreadable`, a later one `read_error`; a lead counts as
      // bytes read. Failures of the temporary file itself leave `status` alone.
      status = any_read ? page_text::read_status::read_error : page_text::read_status::unreadable;
      ::close(copy);
      return -1;
    }
    any_read = true;
    if (got == 0) break;
    if (!page_text::write_all(copy, block.get(), static_cast<std::size_t>(got))) {
      ::close(copy);
      return -1;
    }
  }
  if (::lseek(copy, 0, SEEK_SET) != 0) {
    ::close(copy);
    return -1;
  }
  return copy;
}

}  // namespace

index_run_status run_index(const index_input& input, const keyword_list& keywords, const options& o,
                           const page_labels& labels, bool page_labels_valid, std::FILE* out) {
  index_run_status status;
  int fd = input.fd;
  std::string_view lead = input.lead;
  std::uint64_t text_pages = 0;
  std::vector<index_entry> entries;
  index_vocabulary vocabulary;
  index_scan_result result;
  if (!needs_index_scan(o)) {
    keyword_pages plain;
    status.read = scan_keyword_phrases(fd, plain, keywords, page_text::kBlockSize, o.rules, lead);
    if (status.read != page_text::read_status::ok) return status;
    text_pages = plain.text_pages;
    entries = plain_entries(plain);
  } else {
    // Closes the temporary copy on every way out of this block, after the scan has used it. The
    // caller's own descriptor is never put here and stays open.
    owned_fd copy;
    byte_spans heads;
    if (o.skip_running_heads) {
      // The heads are found in a first reading; the scan is a second one.
      if (::lseek(fd, 0, SEEK_CUR) < 0) {
        // The position cannot be asked for, as with a pipe, so the text is copied to a file that
        // can be read twice.
        copy.fd = copy_to_temporary(fd, lead, status.read);
        if (copy.fd < 0) {
          // The copy failed without a read error, so the status is still ok and must be set, or
          // the caller would take the run for a success.
          if (status.read == page_text::read_status::ok) {
            status.read = page_text::read_status::read_error;
          }
          return status;
        }
        fd = copy.fd;
        // The copy begins with the lead, so passing it on again would count its words twice.
        lead = {};
      }
      status.read = page_text::find_running_heads(fd, o.rules, heads);
      if (status.read != page_text::read_status::ok) return status;
      if (::lseek(fd, 0, SEEK_SET) != 0) {
        status.read = page_text::read_status::read_error;
        return status;
      }
    }
    // The first flag is on for --terms-only and --subentries too, even without --each-keyword.
    vocabulary = make_vocabulary(keywords,
                                 {o.each_keyword || o.terms_only || o.subentries, o.fold_plurals,
                                  o.display_case, o.terms_only},
                                 o.rules);
    page_filter filter(o.skip_pages, heads);
    // Must be set before scan_index, which sizes the loose counts and decides from it whether to
    // track lines and marks.
    result.page_evidence = o.locators != 0;
    status.read = scan_index(fd, vocabulary, o.stop_at_punctuation, o.rules, filter, result,
                             page_text::kBlockSize, lead);
    if (status.read != page_text::read_status::ok) return status;
    text_pages = result.text_pages;
  }

  if (input.check_page_count) check_page_count(text_pages, labels);
  const page_naming naming{labels, page_labels_valid, page_labels_valid ? label_count(labels) : 0};
  if (needs_index_scan(o)) {
    // Each entry's locators are chosen as it is made, so that only one
    // entry holds all its pages at once; where an entry stands among the
    // subentries does not change them.
    if (o.locators != 0) {
      // The chooser is passed by reference, not copied into the function object, so it must live
      // until index_entries returns.
      const locator_chooser choose(result, input.typography, o.rules, o.locators, naming,
                                   o.range_length);
      entries = index_entries(vocabulary, result, std::cref(choose));
    } else {
      entries = index_entries(vocabulary, result);
    }
    if (o.subentries) entries = arrange_subentries(vocabulary, std::move(entries));
  }
  status.written = write_index(out, entries, naming, o.range_length, o.format);
  // The warnings follow the output and are left out when writing it failed.
  if (status.written && o.check_keywords) {
    for (const std::string& warning : keyword_warnings(vocabulary, result)) write_message(warning);
  }
  return status;
}

}  // namespace leafcite
