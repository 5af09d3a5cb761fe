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

// The runs of titles: every run of each.
struct title_runs_sink {
  const term_rules& rules;
  run_hash_set& hashes;
  run_history history{};
  std::string key_text{};
  std::string buffer{};

  void on_word(const raw_word& raw) {
    key_text.clear();
    const run_word word = make_run_word(raw, key_text, buffer, rules);
    extend_runs(
        history, word, [] {},
        [&](std::size_t count) { hashes.insert(history.hash_of_last(count)); });
  }
  void on_line(std::string_view, std::size_t) {}
  void on_page_end() { history.clear(); }
};

}  // namespace

run_hash_set runs_of_titles(const std::vector<std::string>& titles, const term_rules& rules) {
  run_hash_set hashes;
  // Each title a page of its own, so that no run goes from one to the next.
  std::string text;
  for (const std::string& title : titles) {
    text += title;
    text += page_text::kFormfeed;
  }
  title_runs_sink sink{.rules = rules, .hashes = hashes};
  detail::term_scan_state state;
  state.rules = &rules;
  detail::scan_text_block(state, text.data(), text.size(), sink);
  return hashes;
}

page_text::read_status count_runs(int fd, run_filter& filter, std::size_t block_size,
                                  const term_rules& rules) {
  run_counting_sink sink{.filter = filter, .rules = rules};
  return scan_terms(fd, sink, block_size, rules);
}

}  // namespace termsift
