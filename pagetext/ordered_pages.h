// Work on the pages of a document on several threads, handed over strictly
// in page order: the PDF page source extracts page text this way, and its
// readers see the pages as one thread would have made them.
//
// Each thread makes its own extractor (for the PDF page source: a document
// of its own, never shared) and takes the next page that is not taken yet,
// as long as that page is fewer than twice the number of threads ahead of
// the page that the calling thread waits for: so at most about 2 x threads
// pages of text are held at any time, and a thread that runs ahead waits.
// The calling thread takes the pages in order as they come.
#ifndef PAGETEXT_ORDERED_PAGES_H_
#define PAGETEXT_ORDERED_PAGES_H_

#include <cstddef>
#include <functional>
#include <string>

namespace page_text {

// Makes the text of page `page` (from 0) into `text`; false when the page
// cannot be made.
using page_extractor = std::function<bool(std::size_t page, std::string& text)>;

enum class order_outcome {
  done,         // every page was made and taken
  page_failed,  // a page could not be made: it and the pages after it were not taken
  stopped,      // the taker refused a page: the pages after it were not taken
};

// Makes pages 0 .. pages - 1 with `make_extractor()`'s extractors, one made
// on each of `threads` threads (fewer when threads cannot be started; the
// calling thread itself makes every page when none can), and hands each to
// `take` on the calling thread in page order. `take` returns false to
// stop. An exception thrown on a worker thread (out of memory) is thrown
// again on the calling thread once every thread has ended.
order_outcome make_pages_in_order(std::size_t pages, unsigned threads,
                                  const std::function<page_extractor()>& make_extractor,
                                  const std::function<bool(std::string& text)>& take);

}  // namespace page_text

#endif  // PAGETEXT_ORDERED_PAGES_H_
