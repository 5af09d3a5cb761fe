// The first reading of the candidate counting: every run into the filter,
// the edge lines of every page into the running heads.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "term_counts.h"
#include "term_runs.h"
#include "term_scan.h"

namespace termsift {

namespace {

using namespace runs;

bool is_blank_line(std::string_view kept, std::size_t size) {
  if (size > kept.size()) return false;
  return std::all_of(kept.begin(), kept.end(), [](char c) {
    return page_text::is_white_space(static_cast<unsigned char>(c));
  });
}

// The first reading.
struct run_counting_sink {
  run_filter& filter;
  running_heads& heads;
  const term_rules& rules;
  run_history history{};
  std::string key_text{};
  std::string buffer{};
  std::vector<std::uint64_t> pending{};  // the runs of the current line, added at its end
  // The running-head keys of the current page's first two non-empty lines,
  // and the texts of its last two so far (the newest last), whose keys are
  // made when the page ends.
  std::uint64_t first_keys[2] = {};
  std::string last_lines[2] = {};
  std::size_t last_sizes[2] = {};
  std::size_t nonblank_lines = 0;

  void on_word(const raw_word& raw) {
    key_text.clear();
    const run_word word = make_run_word(raw, key_text, buffer, rules);
    extend_runs(
        history, word, [] {},
        [&](std::size_t count) {
          const std::uint64_t hash = history.hash_of_last(count);
          filter.prefetch(hash);
          pending.push_back(hash);
        });
  }

  void on_line(std::string_view kept, std::size_t size) {
    for (const std::uint64_t hash : pending) filter.add(hash);
    pending.clear();
    if (is_blank_line(kept, size)) return;
    if (nonblank_lines < 2) first_keys[nonblank_lines] = running_head_key(kept, size);
    std::swap(last_lines[0], last_lines[1]);
    last_lines[1].assign(kept.substr(0, std::min<std::size_t>(kept.size(), 101)));
    last_sizes[0] = last_sizes[1];
    last_sizes[1] = size;
    ++nonblank_lines;
  }

  void on_page_end() {
    history.clear();
    // On a page of fewer than four such lines, some are among the first two
    // and the last two at once; add_page counts each key once.
    std::uint64_t keys[4] = {first_keys[0], first_keys[1], 0, 0};
    for (std::size_t i = 0; i < 2 && i < nonblank_lines; ++i) {
      keys[3 - i] = running_head_key(last_lines[1 - i], last_sizes[1 - i]);
    }
    heads.add_page(keys, 4);
    first_keys[0] = first_keys[1] = 0;
    nonblank_lines = 0;
  }
};

}  // namespace

page_text::read_status count_runs(int fd, run_filter& filter, running_heads& heads,
                                  std::size_t block_size, const term_rules& rules) {
  run_counting_sink sink{.filter = filter, .heads = heads, .rules = rules};
  const page_text::read_status status = scan_terms(fd, sink, block_size, rules);
  sink.on_page_end();  // the last page, when no formfeed ends it
  return status;
}

}  // namespace termsift
