// The parts of the page text that are not scanned: pages named by
// --skip-pages and the lines found to be running heads. They are turned into
// blanks before the scanner sees them, so no phrase begins in them and any
// phrase ends at them, while the formfeeds, and so the page count, stay.
//
// (page_list.h reads the page list of --skip-pages.)
#ifndef LEAFCITE_PAGE_FILTER_H_
#define LEAFCITE_PAGE_FILTER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "page_list.h"
#include "running_heads.h"

namespace leafcite {

// Byte spans of the page text, ascending and apart, that are not scanned
// (running heads, running_heads.h): each spans one line, without its line
// end.
using byte_spans = page_text::byte_spans;

// Rewrites the page text block by block as the scanner reads it: every byte
// of a skipped page but its formfeed, and every byte of a blanked span,
// becomes a blank. Blocks must come in the order of the text.
class page_filter {
 public:
  page_filter(const page_set& skipped_pages, const byte_spans& blanked);

  // True when nothing is ever rewritten.
  bool empty() const { return pages_.empty() && spans_.empty(); }

  // Rewrites the `size` bytes at `data`, the next bytes of the text.
  void apply(char* data, std::size_t size);

 private:
  const page_set& pages_;
  const byte_spans& spans_;
  std::size_t next_page_span_ = 0;  // the first span of pages_ not wholly behind
  std::size_t next_byte_span_ = 0;  // the first span of spans_ not wholly behind
  std::uint64_t page_ = 0;          // the page index of the next byte
  std::uint64_t offset_ = 0;        // the offset of the next byte in the text
};

}  // namespace leafcite

#endif  // LEAFCITE_PAGE_FILTER_H_
