// Running heads and feet: the lines repeated at the top or the foot of
// neighbouring pages, such as «10. FLOATS AND CAPTIONS» or «Page 5 of 20».
//
// Of each page, the first and the last line that hold a letter are
// candidates (a line ends at a line feed or a formfeed; one line can be
// both). A line's key is its words (runs of characters that are not white
// space under the word rules in force, the characters of --split-at
// included), with 'A'..'Z' lower-cased, leaving out the words made only of
// digits or only of the letters i, v, x, l, c, d and m (page numbers),
// joined by single blanks. A
// first line is a running head when its key is not empty and equals the key
// of the first line of a page one or two pages before or after it; a last
// line likewise with the last lines. Every page counts as a neighbour,
// whether it is scanned or not.
#ifndef PAGETEXT_RUNNING_HEADS_H_
#define PAGETEXT_RUNNING_HEADS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "page_scan.h"
#include "word_rules.h"

namespace page_text {

// An inclusive span of byte offsets of the page text.
struct byte_span {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  bool operator==(const byte_span&) const = default;
};

// Byte spans of the page text, ascending and apart.
using byte_spans = std::vector<byte_span>;

// The key of one line under `rules` (see above), in `key`.
void line_key(std::string_view line, const word_rules& rules, std::string& key);

// The key of one line under `rules`, as a new string.
std::string line_key(std::string_view line, const word_rules& rules = {});

// Reads the page text `fd` to its end and adds the byte spans of its running
// heads and feet, each line without its line end, to `heads`, ascending.
// Letters, and the white space between a line's words, are those of `rules`. Returns what reading
// returned: unreadable when the first read fails, read_error when a later one does (the pages read
// until then are judged), ok otherwise. `block_size` is the read size; tests make it tiny.
read_status find_running_heads(int fd, const word_rules& rules, byte_spans& heads,
                               std::size_t block_size = kBlockSize);

}  // namespace page_text

#endif  // PAGETEXT_RUNNING_HEADS_H_
