// The PDF page source with poppler's C++ interface; the only file that
// includes poppler's headers.
#include "pdf_source.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#include <poppler-toc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "fd_io.h"
#include "ordered_pages.h"
#include "outline_pages.h"
#include "page_fonts.h"
#include "page_text.h"

namespace page_text {

namespace {

// Set when poppler says it rebuilds a document's cross-reference table as
// it reads (a damaged file): which objects it finds then depends on what
// was read before, so a reading on several threads, each with a document
// of its own, may differ from the reading on one.
std::atomic<bool> table_rebuilt{false};

// poppler's diagnostics are not shown; the one that tells of a rebuilt
// table is noted.
void note_diagnostic(const std::string& message, void*) {
  if (message.find("reconstruct") != std::string::npos) {
    table_rebuilt.store(true, std::memory_order_relaxed);
  }
}

// poppler sets up its tables of every process (glyph names, encodings, the
// system's fonts) when the first document of the process is made, and
// frees them when the last one goes; a process that reads one document
// after another would build them again for each, which costs more than
// reading a small document. One document of a single empty page, kept for
// the life of the process from the first reading on, keeps them.
void keep_library_tables() {
  static constexpr std::string_view kEmptyPage =
      "%PDF-1.0\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
      "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
      "3 0 obj<</Type/Page/MediaBox[0 0 3 3]/Parent 2 0 R>>endobj\n"
      "trailer<</Root 1 0 R>>\n%%EOF\n";
  static const std::unique_ptr<poppler::document> keeper(
      poppler::document::load_from_raw_data(kEmptyPage.data(), kEmptyPage.size()));
}

std::unique_ptr<poppler::document> load(const pdf_origin& origin) {
  if (!origin.path.empty()) {
    return std::unique_ptr<poppler::document>(poppler::document::load_from_file(origin.path));
  }
  if (origin.bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  return std::unique_ptr<poppler::document>(poppler::document::load_from_raw_data(
      origin.bytes.data(), static_cast<int>(origin.bytes.size())));
}

std::string utf8_of(const poppler::ustring& text) {
  const poppler::byte_array bytes = text.to_utf8();
  return std::string(bytes.begin(), bytes.end());
}

// The area of the page whose text is taken. pdftotext takes the text of the
// whole MediaBox, while poppler's C++ interface crops to the CropBox unless
// it is given an area: a slice of the page as it is shown (turned by its
// /Rotate), in whole points from the top left corner of the CropBox. So a
// page whose CropBox is its MediaBox (nearly every page) is left to the
// interface's own choice, and any other gets its MediaBox as such a slice,
// widened to whole points where its corners are not on them.
poppler::rectf text_area(const poppler::page& page) {
  const poppler::rectf media = page.page_rect(poppler::media_box);
  const poppler::rectf crop = page.page_rect(poppler::crop_box);
  if (crop.left() == media.left() && crop.top() == media.top() && crop.right() == media.right() &&
      crop.bottom() == media.bottom()) {
    return {};
  }
  // The rectangles are in PDF space: left() and right() are x1 and x2,
  // top() and bottom() are y1 and y2, with y going up. The offset of the
  // MediaBox's shown top left corner from the CropBox's, along the shown
  // axes, is negative or 0, since the CropBox lies inside the MediaBox.
  double x = 0;
  double y = 0;
  double width = media.width();
  double height = media.height();
  switch (page.orientation()) {
    case poppler::page::portrait:  // 0 degrees: shown top left is (x1, y2)
      x = media.left() - crop.left();
      y = crop.bottom() - media.bottom();
      break;
    case poppler::page::landscape:  // 90 degrees clockwise: (x1, y1)
      x = media.top() - crop.top();
      y = media.left() - crop.left();
      std::swap(width, height);
      break;
    case poppler::page::upside_down:  // 180 degrees: (x2, y1)
      x = crop.right() - media.right();
      y = media.top() - crop.top();
      break;
    case poppler::page::seascape:  // 270 degrees: (x2, y2)
      x = crop.bottom() - media.bottom();
      y = crop.right() - media.right();
      std::swap(width, height);
      break;
  }
  const double left = std::floor(x);
  const double top = std::floor(y);
  return {left, top, std::ceil(x + width) - left, std::ceil(y + height) - top};
}

// The text of one page in the reading order of pdftotext without options,
// ending in the formfeed that poppler writes after every page. The
// interface passes the text through a C string, so a page whose text holds
// a NUL byte comes back cut there, without its formfeed: one is added then,
// so that the pages still count right.
std::string page_text_of(const poppler::page& page) {
  std::string text =
      utf8_of(page.text(text_area(page), poppler::page::non_raw_non_physical_layout));
  if (text.empty() || text.back() != kFormfeed) text += kFormfeed;
  return text;
}

bool has_text(std::string_view page) {
  for (const char c : page) {
    if (!is_white_space(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

// The fonts of a page and its words that may stand out (page_fonts.h),
// from poppler's word list with the fonts of its words.
page_fonts fonts_of(const poppler::page& page) {
  const std::vector<poppler::text_box> boxes =
      page.text_list(poppler::page::text_list_include_font);
  std::vector<word_box> words(boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const poppler::text_box& box = boxes[i];
    word_box& word = words[i];
    if (box.has_font_info()) {
      word.font = box.get_font_name(0);
      word.size = box.get_font_size();
    }
    const poppler::ustring text = box.text();
    word.length = text.size();
    word.letter = std::any_of(text.begin(), text.end(), [](unsigned short unit) {
      return unit >= 0x80 || is_letter(static_cast<unsigned char>(unit));
    });
    const poppler::rectf area = box.bbox();
    word.x_min = area.left();
    word.x_max = area.right();
    word.y_min = area.top();
    word.y_max = area.bottom();
    word.rotation = box.rotation();
  }
  page_fonts fonts = read_page_fonts(words);
  for (styled_pick& pick : fonts.picks) pick.text = utf8_of(boxes[pick.index].text());
  const auto line_text = [&boxes](const word_range& line) {
    std::string text;
    for (std::size_t i = line.first; i < line.end; ++i) {
      if (i > line.first) text.push_back(' ');
      text += utf8_of(boxes[i].text());
    }
    return text;
  };
  fonts.edges = {line_text(fonts.first_line), line_text(fonts.last_line)};
  return fonts;
}

// The outline of `document`, depth first in document order; the pages are
// found later.
void add_outline_items(const poppler::toc_item& item, unsigned depth,
                       std::vector<outline_item>& items) {
  for (const poppler::toc_item* child : item.children()) {
    if (child == nullptr) continue;
    items.push_back({utf8_of(child->title()), depth, -1});
    add_outline_items(*child, depth + 1, items);
  }
}

std::vector<outline_item> outline_of(const poppler::document& document) {
  std::vector<outline_item> items;
  const std::unique_ptr<poppler::toc> toc(document.create_toc());
  if (toc != nullptr && toc->root() != nullptr) add_outline_items(*toc->root(), 0, items);
  return items;
}

// An anonymous file for the page text: a temporary file where one can be
// made, else one in memory.
int make_text_file() {
  const int fd = make_temporary_file();
  if (fd >= 0) return fd;
  return ::memfd_create("pdf page text", MFD_CLOEXEC);
}

// Collects the page text and writes it to its file in large pieces.
class text_writer {
 public:
  explicit text_writer(int fd) : fd_(fd) {}

  // Adds the text of the next page; false once a write has failed.
  bool add(std::string_view page) {
    any_text_ = any_text_ || has_text(page);
    pending_.append(page);
    if (pending_.size() >= kPiece) flush();
    return ok_;
  }

  // Writes what is pending; false when any write failed.
  bool finish() {
    flush();
    return ok_;
  }

  bool any_text() const { return any_text_; }

 private:
  static constexpr std::size_t kPiece = std::size_t{1} << 18;

  void flush() {
    if (ok_ && !pending_.empty()) ok_ = write_all(fd_, pending_.data(), pending_.size());
    pending_.clear();
  }

  int fd_;
  std::string pending_;
  bool ok_ = true;
  bool any_text_ = false;
};

// Reads every page of `document` on this thread: its label when `labels`
// is given, its text into `writer` when that is given, its styled words
// into `styled` (one list for each page, made ready) when that is given.
// False when a page cannot be made (a damaged page tree, which would shift
// the numbers of all the pages after it) or the writer fails
// (`writer_failed` tells which).
bool read_pages_here(const poppler::document& document, std::vector<std::string>* labels,
                     text_writer* writer, std::vector<page_fonts>* styled, bool& writer_failed) {
  const int pages = document.pages();
  for (int index = 0; index < pages; ++index) {
    const std::unique_ptr<poppler::page> page(document.create_page(index));
    if (page == nullptr) return false;
    if (labels != nullptr) labels->push_back(utf8_of(page->label()));
    if (writer != nullptr && !writer->add(page_text_of(*page))) {
      writer_failed = true;
      return false;
    }
    if (styled != nullptr) (*styled)[static_cast<std::size_t>(index)] = fonts_of(*page);
  }
  return true;
}

// The text of page `index` of `document` into `text` when `want_text`, and
// its styled words into `styled` when that is given; false when the page
// cannot be made.
bool extract_page(const poppler::document& document, int index, bool want_text, std::string& text,
                  page_fonts* styled) {
  const std::unique_ptr<poppler::page> page(document.create_page(index));
  if (page == nullptr) return false;
  if (want_text) text = page_text_of(*page);
  if (styled != nullptr) *styled = fonts_of(*page);
  return true;
}

// An extractor of page text with a document of its own, for one thread;
// its page 0 is page `first` of the document. With `styled` (a list for
// every page of the document) it writes the styled words of each page it
// makes into the page's own list: every page is made by one thread only,
// and the lists are read once every thread has ended.
page_extractor extractor_for(const pdf_origin& origin, int first, bool want_text,
                             std::vector<page_fonts>* styled) {
  std::shared_ptr<poppler::document> document = load(origin);
  if (document != nullptr && document->is_locked()) document.reset();
  return [document, first, want_text, styled](std::size_t index, std::string& text) {
    const int page = first + static_cast<int>(index);
    return document != nullptr &&
           extract_page(*document, page, want_text, text,
                        styled == nullptr ? nullptr : &(*styled)[static_cast<std::size_t>(page)]);
  };
}

// Reads the document as `request` asks, on up to `jobs` threads; `threaded`
// tells whether it took more than this one.
pdf_reading read_with_jobs(const pdf_origin& origin, const pdf_request& request, unsigned jobs,
                           bool& threaded) {
  pdf_reading reading;
  const std::unique_ptr<poppler::document> document = load(origin);
  // A locked document answers nothing else safely.
  if (document == nullptr || document->is_locked()) {
    reading.status = pdf_status::unreadable;
    return reading;
  }
  // A document of no pages is a damaged one (a linearized file cut short
  // opens so): there is nothing of it to read.
  const int pages = document->pages();
  if (pages <= 0) {
    reading.status = pdf_status::unreadable;
    return reading;
  }
  if (request.text) {
    reading.text_fd = make_text_file();
    if (reading.text_fd < 0) {
      reading.status = pdf_status::io_error;
      return reading;
    }
  }
  text_writer writer(reading.text_fd);
  bool writer_failed = false;
  std::vector<std::string>* labels = request.labels ? &reading.labels : nullptr;
  // The fonts of every page, each made by one thread into its own place.
  std::vector<page_fonts> page_readings;
  std::vector<page_fonts>* styled = nullptr;
  if (request.typography) {
    page_readings.resize(static_cast<std::size_t>(pages));
    styled = &page_readings;
  }
  // As many threads as asked for, but no more than there are pages.
  const unsigned threads =
      pages <= 1 ? 1u : std::min(std::max(jobs, 1u), static_cast<unsigned>(pages));
  threaded = (request.text || request.typography) && threads > 1;
  bool read = true;
  if (!threaded) {
    read =
        read_pages_here(*document, labels, request.text ? &writer : nullptr, styled, writer_failed);
  } else {
    // The labels on this thread, from its own document; the text on the
    // worker threads, each with a document of its own, handed over here in
    // page order. The errors are decided once every page is in.
    if (labels != nullptr) {
      read = read_pages_here(*document, labels, nullptr, nullptr, writer_failed);
    }
    // poppler makes some state that every page shares (the colour profile
    // of the graphics state) when it shows its first page, without a lock:
    // so the first page is made here, before the other threads start.
    std::string first;
    if (read) {
      read = extract_page(*document, 0, request.text, first,
                          styled == nullptr ? nullptr : &(*styled)[0]);
    }
    if (read && request.text && !writer.add(first)) {
      writer_failed = true;
      read = false;
    }
    if (read) {
      const order_outcome outcome = make_pages_in_order(
          static_cast<std::size_t>(pages - 1), threads,
          [&origin, &request, styled] { return extractor_for(origin, 1, request.text, styled); },
          [&writer, &request](std::string& text) { return !request.text || writer.add(text); });
      read = outcome == order_outcome::done;
      writer_failed = outcome == order_outcome::stopped;
    }
  }
  if (!read) reading.status = writer_failed ? pdf_status::io_error : pdf_status::unreadable;
  if (request.text) {
    const bool written = writer.finish() && ::lseek(reading.text_fd, 0, SEEK_SET) == 0;
    if (reading.status == pdf_status::ok && !written) reading.status = pdf_status::io_error;
    if (reading.status == pdf_status::ok && !writer.any_text()) {
      reading.status = pdf_status::no_text;
    }
  }
  if (request.typography &&
      (reading.status == pdf_status::ok || reading.status == pdf_status::no_text)) {
    finish_styled_words(page_readings, reading.typography);
    reading.typography.outline = outline_of(*document);
    find_outline_pages(reading.typography);
  }
  if (reading.status != pdf_status::ok && reading.status != pdf_status::no_text) {
    if (reading.text_fd >= 0) ::close(reading.text_fd);
    reading.text_fd = -1;
    reading.labels.clear();
    reading.typography = {};
  }
  return reading;
}

}  // namespace

bool pdf_supported() { return true; }

pdf_reading read_pdf(const pdf_origin& origin, const pdf_request& request) {
  poppler::set_debug_error_function(note_diagnostic, nullptr);
  keep_library_tables();
  table_rebuilt.store(false, std::memory_order_relaxed);
  bool threaded = false;
  pdf_reading reading = read_with_jobs(origin, request, request.jobs, threaded);
  // A damaged document whose table poppler rebuilt part way is read again
  // on one thread, so that what it gives never depends on the number of
  // jobs.
  if (threaded && table_rebuilt.load(std::memory_order_relaxed)) {
    if (reading.text_fd >= 0) ::close(reading.text_fd);
    reading = read_with_jobs(origin, request, 1, threaded);
  }
  return reading;
}

}  // namespace page_text
