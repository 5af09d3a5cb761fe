// The PDF page source with poppler's C++ interface; the only file that
// includes poppler's headers.
#include "pdf_source.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <memory>
#include <utility>

#include "fd_io.h"
#include "page_text.h"

namespace page_text {

namespace {

void drop_diagnostic(const std::string&, void*) {}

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

  void add(std::string_view page) {
    any_text_ = any_text_ || has_text(page);
    pending_.append(page);
    if (pending_.size() >= kPiece) flush();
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

}  // namespace

bool pdf_supported() { return true; }

pdf_reading read_pdf(const pdf_origin& origin, const pdf_request& request) {
  poppler::set_debug_error_function(drop_diagnostic, nullptr);
  pdf_reading reading;
  const std::unique_ptr<poppler::document> document = load(origin);
  // A locked document answers nothing else safely.
  if (document == nullptr || document->is_locked()) {
    reading.status = pdf_status::unreadable;
    return reading;
  }
  const int pages = document->pages();
  if (request.text) {
    reading.text_fd = make_text_file();
    if (reading.text_fd < 0) {
      reading.status = pdf_status::io_error;
      return reading;
    }
  }
  text_writer writer(reading.text_fd);
  for (int index = 0; index < pages; ++index) {
    const std::unique_ptr<poppler::page> page(document->create_page(index));
    // A page that poppler cannot make (a damaged page tree) would shift the
    // numbers of all the pages after it.
    if (page == nullptr) {
      reading.status = pdf_status::unreadable;
      break;
    }
    if (request.labels) reading.labels.push_back(utf8_of(page->label()));
    if (request.text) writer.add(page_text_of(*page));
  }
  if (request.text) {
    const bool written = writer.finish() && ::lseek(reading.text_fd, 0, SEEK_SET) == 0;
    if (reading.status == pdf_status::ok && !written) reading.status = pdf_status::io_error;
    if (reading.status == pdf_status::ok && !writer.any_text()) {
      reading.status = pdf_status::no_text;
    }
  }
  if (reading.status != pdf_status::ok && reading.status != pdf_status::no_text) {
    if (reading.text_fd >= 0) ::close(reading.text_fd);
    reading.text_fd = -1;
    reading.labels.clear();
  }
  return reading;
}

}  // namespace page_text
