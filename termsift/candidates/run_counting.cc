// The first reading of the candidate counting: every run into the filter.
#include <string>
#include <vector>

#include "term_counts.h"
#include "term_runs.h"
#include "term_scan.h"

namespace termsift {

namespace {

using namespace runs;

// The first reading.
struct run_counting_sink {
  run_filter& filter;
  const term_rules& rules;
  run_history history{};
  std::string key_text{};
  std::string buffer{};
  std::vector<std::uint64_t> pending{};  // the runs of the current line, added at its end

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

  void on_line(std::string_view, std::size_t) {
    for (const std::uint64_t hash : pending) filter.add(hash);
    pending.clear();
  }

  void on_page_end() { history.clear(); }
};

}  // namespace

page_text::read_status count_runs(int fd, run_filter& filter, std::size_t block_size,
                                  const term_rules& rules) {
  run_counting_sink sink{.filter = filter, .rules = rules};
  return scan_terms(fd, sink, block_size, rules);
}

}  // namespace termsift
