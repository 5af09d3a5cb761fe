#include "page_labels.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "line_reader.h"
#include "page_text.h"

namespace leafcite {

namespace {

enum class pending_key { none, number_of_pages, new_index, start, style };

// The reader's working state, for one file.
struct label_reader {
  page_labels& labels;
  std::int32_t number_of_pages = 0;
  std::int64_t next_page = 1;  // the first page (from 1) without a label
  std::int32_t label_number = 1;
  std::string prefix{};
  number_style style = number_style::decimal;
  bool style_known = true;
  std::uint64_t defaulted_labels = 0;
  pending_key pending = pending_key::none;
};

// An optional sign, then digits up to the first other byte; no digits give
// 0. A value beyond the signed 32-bit range saturates at its nearer end.
std::int32_t number_value(std::string_view token) {
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
    negative = token[i] == '-';
    ++i;
  }
  // |INT32_MIN|: the largest magnitude either sign needs.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    magnitude = std::min(kLimit, magnitude * 10 + (token[i] - '0'));
  }
  return static_cast<std::int32_t>(negative ? -magnitude : std::min(magnitude, kLimit - 1));
}

// `number` + `offset`, saturated at the largest signed 32-bit number, so that
// a label number never changes sign by overflow.
std::int32_t label_number_after(std::int32_t number, std::uint64_t offset) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::uint64_t room = static_cast<std::uint64_t>(kMax - number);
  return offset >= room ? std::numeric_limits<std::int32_t>::max()
                        : static_cast<std::int32_t>(number + static_cast<std::int64_t>(offset));
}

void set_style(label_reader& r, std::string_view name) {
  struct named_style {
    std::string_view name;
    number_style style;
  };
  static constexpr named_style kStyles[] = {
      {"DecimalArabicNumerals", number_style::decimal},
      {"UppercaseRomanNumerals", number_style::upper_roman},
      {"LowercaseRomanNumerals", number_style::lower_roman},
      {"UppercaseLetters", number_style::upper_letters},
      {"LowercaseLetters", number_style::lower_letters},
      {"NoNumber", number_style::no_number},
  };
  for (const named_style& s : kStyles) {
    if (name == s.name) {
      r.style = s.style;
      r.style_known = true;
      return;
    }
  }
  r.style = number_style::decimal;
  r.style_known = false;
}

void close_range(label_reader& r, std::int64_t end_page) {
  if (r.next_page < end_page) {
    const auto count = static_cast<std::uint64_t>(end_page - r.next_page);
    r.labels.push_back({label_count(r.labels), count, r.label_number, r.style, r.prefix});
    r.label_number = label_number_after(r.label_number, count);
    if (!r.style_known) r.defaulted_labels += count;
  }
  r.next_page = end_page;
  r.prefix.clear();
}

void take_value(label_reader& r, std::string_view token) {
  switch (r.pending) {
    case pending_key::number_of_pages:
      r.number_of_pages = number_value(token);
      break;
    case pending_key::new_index:
      close_range(r, number_value(token));
      break;
    case pending_key::start:
      r.label_number = number_value(token);
      break;
    case pending_key::style:
      set_style(r, token);
      break;
    case pending_key::none:
      break;
  }
  r.pending = pending_key::none;
}

void read_line(label_reader& r, std::string_view line) {
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && page_text::is_white_space(static_cast<unsigned char>(line[i]))) ++i;
    if (i == line.size()) return;
    std::size_t j = i;
    while (j < line.size() && !page_text::is_white_space(static_cast<unsigned char>(line[j]))) ++j;
    const std::string_view token = line.substr(i, j - i);
    i = j;
    if (r.pending != pending_key::none) {
      take_value(r, token);
    } else if (token == "NumberOfPages:") {
      r.pending = pending_key::number_of_pages;
    } else if (token == "PageLabelNewIndex:") {
      r.pending = pending_key::new_index;
    } else if (token == "PageLabelStart:") {
      r.pending = pending_key::start;
    } else if (token == "PageLabelNumStyle:") {
      r.pending = pending_key::style;
    } else if (token == "PageLabelPrefix:") {
      // A prefix may hold blanks, so it is the rest of the line; the
      // producer writes one blank between the key and the value. A key
      // followed directly by its line end, or by the end of the file, gives
      // the empty prefix.
      std::string_view rest = line.substr(i);
      if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      r.prefix.assign(rest);
      return;
    } else {
      return;  // an unknown key: the rest of its line is skipped
    }
  }
}

const label_range& range_of(const page_labels& labels, std::uint64_t index) {
  const auto it = std::upper_bound(
      labels.begin(), labels.end(), index,
      [](std::uint64_t i, const label_range& range) { return i < range.first_index; });
  return *(it - 1);
}

std::int32_t number_of(const label_range& range, std::uint64_t index) {
  return label_number_after(range.first_number, index - range.first_index);
}

std::string decimal(std::int32_t n) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
  return std::string(buffer, result.ptr);
}

struct letter_run {
  char letter;
  std::uint64_t times;
};

// The letter label of n >= 1 as one letter and its number of repeats.
letter_run letters_of(std::int32_t n, bool lower_case) {
  const auto k = static_cast<std::uint64_t>(n) - 1;
  const char base = lower_case ? 'a' : 'A';
  return {static_cast<char>(base + static_cast<char>(k % 26)), k / 26 + 1};
}

bool is_letters(number_style style) {
  return style == number_style::upper_letters || style == number_style::lower_letters;
}

// The number part of every style but the letters with n >= 1.
std::string number_part(number_style style, std::int32_t n) {
  switch (style) {
    case number_style::decimal:
      return decimal(n);
    case number_style::upper_roman:
      return roman_label(n, false);
    case number_style::lower_roman:
      return roman_label(n, true);
    case number_style::upper_letters:
      return letter_label(n, false);
    case number_style::lower_letters:
      return letter_label(n, true);
    case number_style::no_number:
      return {};
  }
  return {};
}

}  // namespace

std::uint64_t label_count(const page_labels& labels) {
  return labels.empty() ? 0 : labels.back().first_index + labels.back().count;
}

page_label_report read_page_labels(int fd, page_labels& labels, bool& page_labels_valid,
                                   std::string_view lead) {
  label_reader reader{labels};
  page_label_report report;
  report.status = for_each_line(
      fd, [&reader](std::string_view line) { read_line(reader, line); }, kLineBlockSize, lead);
  if (report.status == page_text::read_status::unreadable) return report;
  close_range(reader, std::int64_t{reader.number_of_pages} + 1);
  report.number_of_pages = reader.number_of_pages;
  report.defaulted_labels = reader.defaulted_labels;
  page_labels_valid = reader.number_of_pages > 0 &&
                      label_count(labels) == static_cast<std::uint64_t>(reader.number_of_pages);
  return report;
}

page_label_report read_page_labels(const std::string& name, page_labels& labels,
                                   bool& page_labels_valid) {
  const int fd = ::open(name.c_str(), O_RDONLY);
  if (fd < 0) return {page_text::read_status::unreadable, 0, 0};
  const page_label_report report = read_page_labels(fd, labels, page_labels_valid);
  ::close(fd);
  return report;
}

void add_rendered_labels(page_labels& labels, const std::vector<std::string>& rendered) {
  // A label without a number part is its prefix alone.
  for (const std::string& label : rendered) {
    labels.push_back({label_count(labels), 1, 1, number_style::no_number, label});
  }
}

std::string roman_label(std::int32_t n, bool lower_case) {
  if (n < 0) return decimal(n);
  // One, five and ten of each decimal place, from the units up.
  static constexpr char kDigits[] = "IVXLCDM";
  std::string text(static_cast<std::size_t>((n % 5000) / 1000), 'M');
  int rest = n % 1000;
  for (int place = 2, divisor = 100; place >= 0; --place, divisor /= 10) {
    const int d = rest / divisor;
    rest %= divisor;
    const char one = kDigits[2 * place];
    const char five = kDigits[2 * place + 1];
    const char ten = kDigits[2 * place + 2];
    if (d == 9) {
      text += one;
      text += ten;
    } else if (d == 4) {
      text += one;
      text += five;
    } else {
      if (d >= 5) text += five;
      text.append(static_cast<std::size_t>(d % 5), one);
    }
  }
  if (lower_case) {
    for (char& c : text) c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string letter_label(std::int32_t n, bool lower_case) {
  if (n < 1) return decimal(n);
  const letter_run run = letters_of(n, lower_case);
  return std::string(static_cast<std::size_t>(run.times), run.letter);
}

std::string page_label(const page_labels& labels, std::uint64_t index) {
  const label_range& range = range_of(labels, index);
  return range.prefix + number_part(range.style, number_of(range, index));
}

void write_page_label(std::FILE* out, const page_labels& labels, std::uint64_t index) {
  const label_range& range = range_of(labels, index);
  const std::int32_t n = number_of(range, index);
  std::fwrite(range.prefix.data(), 1, range.prefix.size(), out);
  if (is_letters(range.style) && n >= 1) {
    // A label number near 2^31 gives some eighty million letters: write them
    // from a small buffer instead of building the text.
    const letter_run run = letters_of(n, range.style == number_style::lower_letters);
    char piece[4096];
    std::fill(std::begin(piece), std::end(piece), run.letter);
    for (std::uint64_t left = run.times; left > 0;) {
      const std::size_t size =
          static_cast<std::size_t>(std::min<std::uint64_t>(left, sizeof piece));
      std::fwrite(piece, 1, size, out);
      left -= size;
    }
  } else {
    const std::string part = number_part(range.style, n);
    std::fwrite(part.data(), 1, part.size(), out);
  }
}

}  // namespace leafcite
