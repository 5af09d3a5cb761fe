/*
 * Turns index entries into plain lines, tab-separated records or makeindex input on a stdio
 * stream. write_index walks the entries once in the order given, remembers the last main entry so
 * that subentries can be written under it, and gets the labels of each entry's pages from
 * make_locators. The helpers escape text for its reader: put_field for tsv, quote and tex_display
 * for the idx keys. A failed write is not reported by the helpers but stays in the stream's error
 * flag, which write_index tests after each entry.
 */
#include "index_formats.h"

#include <set>

#include "messages.h"
#include "subentries.h"

namespace leafcite {

namespace {

// These are the characters that tex_display turns into commands; idx_key tests for them first, so
// the set and the switch there must change together.
constexpr std::string_view kTexSpecials = "#$%&_^~\\{}";
constexpr std::string_view kMakeindexSpecials = "\"@!|";
constexpr std::string_view kEnDash = "\xE2\x80\x93";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_any_of(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// `text` with every byte of `quoted` preceded by makeindex's quote ".
std::string quote(std::string_view text, std::string_view quoted) {
  std::string out;
  for (const char c : text) {
    if (is_any_of(c, quoted)) out.push_back('"');
    out.push_back(c);
  }
  return out;
}

// `text` as TeX prints it: each special character as a command.
std::string tex_display(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // The caret and tilde commands are accents in TeX, so the empty braces keep them from landing
    // on the next letter: «b^c» becomes «b\^{}c».
    switch (c) {
      case '^':
        out += "\\^{}";
        break;
      case '~':
        out += "\\~{}";
        break;
      case '\\':
        out += "\\textbackslash{}";
        break;
      case '#':
      case '$':
      case '%':
      case '&':
      case '_':
      case '{':
      case '}':
        out.push_back('\\');
        out.push_back(c);
        break;
      default:
        if (is_any_of(c, kMakeindexSpecials)) out.push_back('"');
        out.push_back(c);
    }
  }
  return out;
}

// Tests the letters but not their order, so «iixx» passes. An empty field would pass too, which is
// why readable_field turns it away first.
bool is_roman_field(std::string_view field, std::string_view letters) {
  return field.find_first_not_of(letters) == std::string_view::npos;
}

bool readable_field(std::string_view field) {
  if (field.empty()) return false;
  if (field.find_first_not_of("0123456789") == std::string_view::npos) return true;
  if (is_roman_field(field, "ivxlcdm") || is_roman_field(field, "IVXLCDM")) return true;
  const char c = field[0];
  return field.size() == 1 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
}

// Without the stream's lock: one thread writes the output, and the index of
// a long book is written a few bytes at a time.
void put(std::FILE* out, std::string_view text) {
  fwrite_unlocked(text.data(), 1, text.size(), out);
}

std::uint64_t missing_pages(const std::vector<page_index>& pages, const page_naming& naming) {
  // Without valid labels no page counts as missing. Otherwise pages count from 0: with 10 labels,
  // page 9 has one and page 10 does not.
  if (!naming.labels_valid) return 0;
  std::uint64_t missing = 0;
  for (const page_index page : pages) missing += page >= naming.label_count ? 1 : 0;
  return missing;
}

// A field of a tsv record: a tab or a line end in it (a label prefix of the
// data file may hold a tab) would break the record, so each is written as a
// blank.
void put_field(std::FILE* out, std::string_view text) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t bad = text.find_first_of("\t\n\r", start);
    // With no bad byte left, npos as the length takes the rest of the text. Each bad byte gives
    // its own blank, so a CR LF pair becomes two.
    put(out, text.substr(start, bad == std::string_view::npos ? bad : bad - start));
    if (bad == std::string_view::npos) return;
    std::fputc(' ', out);
    start = bad + 1;
  }
}

void put_locator(std::FILE* out, const locator& l, std::string_view dash, bool tsv) {
  void (*put_text)(std::FILE*, std::string_view) = tsv ? put_field : put;
  put_text(out, l.first);
  if (!l.range) return;
  put(out, l.prefixed ? std::string_view(" to ") : dash);
  put_text(out, l.last);
}

}  // namespace

std::string idx_key(std::string_view heading, std::string_view display) {
  const bool tex = heading.find_first_of(kTexSpecials) != std::string_view::npos ||
                   display.find_first_of(kTexSpecials) != std::string_view::npos;
  // Without TeX specials the display can stand as the key itself; with them the «@» form is needed
  // even when both strings are equal, since the printed text must differ from the sort key.
  if (!tex) {
    if (display == heading) return quote(heading, kMakeindexSpecials);
    return quote(heading, kMakeindexSpecials) + "@" + quote(display, kMakeindexSpecials);
  }
  // The sort key is not typeset, so «#» or «$» stays bare in it. Braces are quoted because a
  // heading may hold an unmatched one: «end{array» gives «end"{array@end\{array».
  return quote(heading, "\"@!|{}\\") + "@" + tex_display(display);
}

bool makeindex_reads(std::string_view label) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t dash = label.find('-', start);
    if (!readable_field(
            label.substr(start, dash == std::string_view::npos ? dash : dash - start))) {
      return false;
    }
    if (dash == std::string_view::npos) return true;
    // After a trailing dash `start` equals the label's size; substr then gives an empty field, so
    // «A-» is refused.
    start = dash + 1;
  }
}

bool write_index(std::FILE* out, const std::vector<index_entry>& entries, const page_naming& naming,
                 std::uint64_t range_length, output_format format) {
  if (format == output_format::tsv) put(out, kByteOrderMark);
  std::set<std::string> warned;             // the unreadable labels warned about
  const index_entry* main_entry = nullptr;  // the entry of the subentries that follow
  for (const index_entry& entry : entries) {
    // A subentry with no main entry before it is written as a main entry, so main_entry is not
    // null wherever `sub` is true.
    const bool sub = entry.parent_words != 0 && main_entry != nullptr;
    if (!sub) main_entry = &entry;
    const std::string_view display =
        sub ? after_words(entry.display, entry.parent_words) : std::string_view(entry.display);
    // The idx format gives each page its own entry, and each page's
    // message as its entry is written.
    const std::uint64_t missing =
        format == output_format::idx ? 0 : missing_pages(entry.pages, naming);
    // Counted from the pages, before make_locators may join them into ranges.
    if (missing > 0) write_message("Error: page_labels index out of range", missing);
    switch (format) {
      case output_format::plain:
        if (sub) put(out, "  ");
        put(out, display);
        for (const locator& l : make_locators(entry.pages, naming, range_length)) {
          put(out, ", ");
          put_locator(out, l, kEnDash, false);
        }
        std::fputc('\n', out);
        break;
      case output_format::tsv:
        for (const locator& l : make_locators(entry.pages, naming, range_length)) {
          // The main heading is repeated in each record, so that a record can be read or sorted
          // alone. An entry without pages gives no record here, while the plain form still writes
          // its heading.
          if (sub) {
            put_field(out, main_entry->display);
            std::fputc('\t', out);
          }
          put_field(out, display);
          std::fputc('\t', out);
          put_locator(out, l, "-", true);
          std::fputc('\n', out);
        }
        break;
      case output_format::idx: {
        // Both halves are quoted on their own and the «!» between them is left bare, so makeindex
        // sees it as the level separator and not as part of a heading.
        const std::string key =
            sub ? idx_key(main_entry->heading, main_entry->display) + "!" +
                      idx_key(after_words(entry.heading, entry.parent_words), display)
                : idx_key(entry.heading, entry.display);
        for (const locator& l : make_locators(entry.pages, naming, 0)) {
          if (l.missing) write_message("Error: page_labels index out of range");
          // The insert runs for unreadable labels alone and succeeds once per label. «ERROR» is
          // unreadable too, so the first missing page brings this warning after its error message.
          if (!makeindex_reads(l.first) && warned.insert(l.first).second) {
            write_message("Warning: makeindex cannot read the page label: " + l.first);
          }
          put(out, "\\indexentry{");
          put(out, key);
          put(out, "}{");
          put(out, l.first);
          put(out, "}\n");
        }
        break;
      }
      case output_format::html:  // the review page, written by review_page.h
        break;
    }
    // The error flag stays set once a write fails, so one test per entry covers all its writes.
    // Bytes still in the stream's buffer are not covered until they are flushed.
    if (std::ferror(out)) return false;
  }
  if (format == output_format::plain) std::fputc('\n', out);
  return !std::ferror(out);
}

}  // namespace leafcite
