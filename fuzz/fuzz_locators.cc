// The locators of one entry's pages: runs written as ranges under page
// numbers and under page labels of every kind.
//
// Input: a byte for the range length (its low two bits: 2 to 5), a label
// byte (fuzz::mixed_labels: styles, prefixes, restarts, repeated labels;
// with bit 0x80 the last page has no label), then one byte per page: the
// gap to the page before, 1 to 4 (low two bits), or 20 more with bit 0x80
// (the first byte: the first page, 0 to 3); 256 pages at most.
// Checked (check_ranges in index_checks.h): every locator expands to
// exactly the labels of the locators without ranges, adjacent equal labels
// taken once; a range stands for at least N labels, from its first to its
// last; without labels a range is a run of consecutive page numbers.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "index_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint64_t range_length = (data[0] & 3u) + 2u;
  const unsigned char label_byte = data[1];
  std::vector<leafcite::page_index> pages;
  leafcite::page_index page = 0;
  for (std::size_t i = 2; i < size && i < 258; ++i) {
    page += i == 2 ? (data[i] & 3u) : (data[i] & 3u) + 1 + ((data[i] & 0x80u) != 0 ? 20 : 0);
    pages.push_back(page);
  }
  const std::uint64_t count = page + 1;
  const leafcite::page_labels labels =
      fuzz::mixed_labels(label_byte, (label_byte & 0x80u) != 0 && count > 1 ? count - 1 : count);
  const leafcite::page_naming numbered{labels, false, 0};
  const leafcite::page_naming labelled{labels, true, leafcite::label_count(labels)};
  for (const leafcite::page_naming* naming : {&numbered, &labelled}) {
    fuzz::check_ranges(pages, *naming, range_length);
    // Without ranges, one locator per page, named as the page is.
    const std::vector<leafcite::locator> singles = leafcite::make_locators(pages, *naming, 0);
    FUZZ_CHECK(singles.size() == pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
      FUZZ_CHECK(!singles[i].range && singles[i].first_page == pages[i]);
    }
  }
  return 0;
}
