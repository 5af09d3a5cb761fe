// The lines of the page text as the index scan sees them (after the page
// filter), read block by block beside the word scan: which lines are
// section headings and how many are contents lines (pagetext/line_shapes.h),
// page by page.
//
// A line ends at a line feed, a carriage return (CR LF counts once) or a
// formfeed, which also ends the page; lines are numbered from 0 on each
// page, as the scan's on_line_end and on_formfeed count them. Only the
// first kLineKeep bytes of a line are looked at: a longer line is running
// text.
#ifndef LEAFCITE_INDEX_PAGE_LINES_H_
#define LEAFCITE_INDEX_PAGE_LINES_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace leafcite {

// What the lines of one page are.
struct page_shape {
  std::uint32_t lines = 0;          // lines holding more than white space
  std::uint32_t leader_lines = 0;   // contents lines among them
  std::uint32_t heading_lines = 0;  // section headings among them
};

// A heading line: its page and its number on the page.
struct line_place {
  std::uint64_t page = 0;
  std::uint32_t line = 0;
};

class page_line_reader {
 public:
  static constexpr std::size_t kLineKeep = 160;

  // Reads the next `size` bytes of the text.
  void add(const char* data, std::size_t size);

  // Ends the last line and page; call once, after the last add.
  void finish();

  // The heading lines of `page`, in line order, valid until the next call;
  // those of earlier pages are forgotten, so pages must be asked for in
  // ascending order (after their text has been read).
  std::span<const line_place> headings_on(std::uint64_t page);

  // Every page read so far, the one in progress included.
  const std::vector<page_shape>& pages() const { return pages_; }

 private:
  // Ends the line of `size` bytes whose first bytes (kLineKeep at most) are
  // `kept`.
  void end_line(std::string_view kept, std::size_t size);

  std::vector<page_shape> pages_{1};
  std::vector<line_place> headings_;
  std::size_t first_heading_ = 0;  // headings_ before it are forgotten
  std::string kept_;               // the start of a line that runs over a block end
  std::size_t size_ = 0;           // its length in bytes so far
  std::uint32_t line_ = 0;         // its number on its page
  bool after_cr_ = false;          // the last byte was a carriage return
  bool after_bare_number_ = false;
};

}  // namespace leafcite

#endif  // LEAFCITE_INDEX_PAGE_LINES_H_
