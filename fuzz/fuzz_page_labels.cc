// The document data reader and the label output.
//
// Input: the document data file. Checked for every input:
//   - the validity flag is true exactly when NumberOfPages > 0 and the
//     labels number NumberOfPages;
//   - the ranges follow each other without gaps (each begins where the ones
//     before it end) and none is empty;
//   - NumberOfPages, the number of labels and the number of labels made in
//     an unknown style equal those of a plain token-by-token reader;
//   - roman_label and letter_label, for a number taken from the input's
//     first bytes, give the plain numeral;
//   - page_label and write_page_label give the plain reader's label at the
//     first and last pages of every range and a few in between (labels of
//     very many letters are checked by their length and letter only).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "page_labels.h"
#include "page_scan.h"
#include "plain_rules.h"

namespace {

// A label longer than this is not built as a string; write_page_label's
// output is counted and checked byte by byte instead.
constexpr std::uint64_t kLongestBuiltLabel = 1 << 16;
// At most this many letters of long labels are written per input.
constexpr std::uint64_t kLongLabelBudget = std::uint64_t{1} << 21;

// A write-only stream for a long letter label: keeps the first
// `head_size` bytes (the prefix), then checks that every further byte is
// `letter` and counts them.
struct long_label {
  std::size_t head_size;
  char letter;
  std::string head{};
  std::uint64_t letters = 0;
  bool all_same = true;
};

ssize_t write_long_label(void* cookie, const char* data, std::size_t size) {
  auto* label = static_cast<long_label*>(cookie);
  for (std::size_t i = 0; i < size; ++i) {
    if (label->head.size() < label->head_size) {
      label->head += data[i];
    } else {
      label->all_same = label->all_same && data[i] == label->letter;
      ++label->letters;
    }
  }
  return static_cast<ssize_t>(size);
}

// The page indexes to check: the ends of every range of both readers and a
// few inside them, about 2000 at most.
std::vector<std::uint64_t> sample_indexes(const leafcite::page_labels& labels,
                                          const plain::page_labels& expected) {
  std::vector<std::uint64_t> indexes;
  auto add_range = [&](std::uint64_t first, std::uint64_t count) {
    for (const std::uint64_t offset :
         {std::uint64_t{0}, std::uint64_t{1}, count / 2, count - 2, count - 1}) {
      if (offset < count) indexes.push_back(first + offset);
    }
  };
  std::uint64_t first = 0;
  for (std::size_t i = 0; i < expected.ranges.size() && indexes.size() < 1000; ++i) {
    add_range(first, expected.ranges[i].count);
    first += expected.ranges[i].count;
  }
  for (std::size_t i = 0; i < labels.size() && indexes.size() < 2000; ++i) {
    add_range(labels[i].first_index, labels[i].count);
  }
  return indexes;
}

// The plain range and offset of page index `index`.
const plain::label_range& plain_range(const plain::page_labels& labels, std::uint64_t index,
                                      std::uint64_t& offset) {
  for (const plain::label_range& r : labels.ranges) {
    if (index < r.count) {
      offset = index;
      return r;
    }
    index -= r.count;
  }
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::memory_file file("fuzz_page_labels_input");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  leafcite::page_labels labels;
  // Start from the flag that the result must overwrite.
  bool valid = size % 2 == 0;
  const leafcite::page_label_report report =
      leafcite::read_page_labels(file.fill(bytes), labels, valid);
  FUZZ_CHECK(report.status == page_text::read_status::ok);

  // The ranges follow each other without gaps.
  std::uint64_t total = 0;
  for (const leafcite::label_range& range : labels) {
    FUZZ_CHECK(range.first_index == total);
    FUZZ_CHECK(range.count >= 1);
    total += range.count;
  }
  FUZZ_CHECK(leafcite::label_count(labels) == total);
  // The validity flag agrees with the number of labels.
  FUZZ_CHECK(valid == (report.number_of_pages > 0 &&
                       total == static_cast<std::uint64_t>(report.number_of_pages)));

  const plain::page_labels expected = plain::read_page_labels(bytes);
  FUZZ_CHECK(report.number_of_pages == expected.number_of_pages);
  FUZZ_CHECK(total == expected.total);
  FUZZ_CHECK(valid == expected.valid);
  FUZZ_CHECK(report.defaulted_labels == expected.defaulted);

  if (size >= 4) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) bits = bits << 8 | data[i];
    // Mostly numbers from -3 to 10003, where the numerals change most;
    // sometimes any 32-bit number.
    const auto n = (bits & 0x80000000u) != 0 ? static_cast<std::int32_t>(bits * 2654435761u)
                                             : static_cast<std::int32_t>(bits % 10007) - 3;
    const bool lower_case = (bits & 1) != 0;
    FUZZ_CHECK(leafcite::roman_label(n, lower_case) == plain::roman(n, lower_case));
    if (plain::letter_count(n) <= kLongestBuiltLabel) {
      FUZZ_CHECK(leafcite::letter_label(n, lower_case) == plain::letters(n, lower_case));
    }
  }

  std::uint64_t long_budget = kLongLabelBudget;
  for (const std::uint64_t index : sample_indexes(labels, expected)) {
    std::uint64_t offset = 0;
    const plain::label_range& range = plain_range(expected, index, offset);
    const std::int32_t n = plain::advance(range.first_number, offset);
    const std::uint64_t letters =
        plain::is_letters(range.number_style) ? plain::letter_count(n) : 0;
    if (letters <= kLongestBuiltLabel) {
      const std::string label = plain::label(expected, index);
      FUZZ_CHECK(leafcite::page_label(labels, index) == label);
      fuzz::captured_output out;
      leafcite::write_page_label(out.stream(), labels, index);
      FUZZ_CHECK(out.text() == label);
    } else if (letters <= long_budget) {
      long_budget -= letters;
      long_label written{range.prefix.size(),
                         plain::letter_of(n, range.number_style == plain::style::lower_letters)};
      std::FILE* out = ::fopencookie(&written, "w", {nullptr, write_long_label, nullptr, nullptr});
      FUZZ_CHECK(out != nullptr);
      leafcite::write_page_label(out, labels, index);
      FUZZ_CHECK(std::fclose(out) == 0);
      FUZZ_CHECK(written.head == range.prefix);
      FUZZ_CHECK(written.all_same && written.letters == letters);
    }
  }
  return 0;
}
