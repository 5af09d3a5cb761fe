// The number of pages of page text, counted block by block as it is read:
// its formfeeds, plus one when a byte that is not white space follows the
// last formfeed (or the text has no formfeed but some such byte). A
// formfeed after the last page, as pdftotext writes it, adds no page.
#ifndef PAGETEXT_PAGE_TALLY_H_
#define PAGETEXT_PAGE_TALLY_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "page_text.h"

namespace page_text {

struct page_tally {
  std::uint64_t formfeeds = 0;
  bool text_after_formfeed = false;

  // Counts the next `size` bytes of the text.
  void add(const char* data, std::size_t size) {
    std::size_t from = 0;
    for (;;) {
      const void* found = std::memchr(data + from, kFormfeed, size - from);
      if (found == nullptr) break;
      ++formfeeds;
      text_after_formfeed = false;
      from = static_cast<std::size_t>(static_cast<const char*>(found) - data) + 1;
    }
    for (std::size_t i = from; i < size && !text_after_formfeed; ++i) {
      text_after_formfeed = !is_white_space(static_cast<unsigned char>(data[i]));
    }
  }

  std::uint64_t pages() const { return formfeeds + (text_after_formfeed ? 1 : 0); }
};

}  // namespace page_text

#endif  // PAGETEXT_PAGE_TALLY_H_
