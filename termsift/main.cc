// termsift: picks out the keywords of a document from its page text.
//
//   termsift [options] <window size> <report style> <filename>
//
// Reads the page text (a file, or standard input for "-"; a PDF is read as
// the page text that the PDF page source makes of it), counts its words
// page by page, selects the words concentrated in some window of
// consecutive pages, and writes the reports that the report style names.
// Exit status 0 when the reports were written, 1 otherwise.
#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "candidates.h"
#include "command_line.h"
#include "input_plan.h"
#include "jobs.h"
#include "keyword_selection.h"
#include "long_options.h"
#include "messages.h"
#include "page_input.h"
#include "reports.h"
#include "stop_words.h"
#include "word_counts.h"

namespace {

using namespace termsift;

int open_error(std::string_view name) {
  write_message("error: unable to open file: " + std::string(name));
  return write_usage();
}

int fail(const std::string& message) {
  write_message("error: " + message);
  return 1;
}

// Ends a run whose output has been written: exit status 1 when standard
// output could not take it.
int finish_output() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return fail("unable to write output");
  return 0;
}

// Writes `text` to standard output for --help and --version.
int answer(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return finish_output();
}

// The run of the candidates report, from the opened input on (`lead` its
// first bytes when they have been read already): both readings, the window
// size test, the header and the report.
int run_candidates(int fd, const std::string& lead, const std::string& name,
                   std::string_view window_text, const options& chosen,
                   const std::vector<std::string>* stop_words,
                   const page_text::document_typography& typography) {
  const term_rules rules = make_term_rules(chosen.rules, stop_words);
  std::vector<std::string> titles;
  for (const page_text::outline_item& item : typography.outline) titles.push_back(item.title);
  term_counts counts;
  switch (count_candidate_terms(fd, lead, rules, chosen.details, counts, titles)) {
    case candidates_read::ok:
      break;
    case candidates_read::unreadable:
      return open_error(name);
    case candidates_read::read_error:
      return fail("unable to read file: " + name);
    case candidates_read::copy_failed:
      return fail("unable to keep a copy of the input: " + name);
  }
  // The ranking has no window: the size is tested as for every report
  // style and shown in the header, and changes nothing else.
  std::int32_t window_size = parse_window_size(window_text);
  if (window_size < 1 || static_cast<std::uint64_t>(window_size) > distinct_counted_words(counts)) {
    window_size = 2;
    write_message("warning: invalid window size; defaulting to 2");
  }
  // A PDF's typography, counted term by term under the same word rules.
  const page_text::term_typography styled(typography, chosen.rules);
  std::vector<candidate> terms = rank_candidates(counts, chosen.top, &styled);
  if (chosen.details) find_spellings(counts, terms);
  write_argument_header(stdout, name, window_size);
  print_candidates(stdout, terms, chosen.details);
  return finish_output();
}

int run(const std::vector<std::string_view>& args) {
  const command_line line = read_command_line(args);
  if (line.options.help) return answer(std::string(kUsage) + "\n" + std::string(kOptionHelp));
  if (line.options.version) return answer(kVersionLine);
  if (!line.fault.empty()) {
    write_message("error: " + line.fault);
    return line.usage_after_fault ? write_usage() : 1;
  }

  // 1, 2: three arguments, the second a report style.
  if (line.positional.size() != 3) return write_usage();
  const std::optional<report_style> style = parse_report_style(line.positional[1]);
  if (!style) return write_usage();
  const bool candidates = *style == report_style::candidates;
  if (!candidates && !line.options.candidates_only.empty()) {
    write_message("error: option needs the report style candidates: " +
                  std::string(line.options.candidates_only));
    return write_usage();
  }
  const std::string name(line.positional[2]);
  const page_text::word_rules& rules = line.options.rules;

  // The stop words of --stop-words, in place of the built-in ten.
  std::vector<std::string> stop_words(page_text::kStopWords.begin(), page_text::kStopWords.end());
  if (line.options.stop_words) {
    const std::string list(*line.options.stop_words);
    const stop_words_status read = read_stop_words(list, rules, stop_words);
    if (read == stop_words_status::unreadable) return open_error(list);
    if (read == stop_words_status::empty) return fail("no stop words in: " + list);
  }

  // 3, 4: the input, and what is read of it when. A PDF is read as its page
  // text, which the PDF page source makes first.
  const int opened = open_input(name);
  if (opened < 0) return open_error(name);
  const page_text::unique_fd opened_file(name == "-" ? -1 : opened);
  const page_text::page_input input = page_text::open_page_input(
      opened, name == "-" ? std::string() : name,
      {.typography = candidates,
       .jobs = line.options.jobs != 0 ? line.options.jobs : page_text::usable_processors()});
  if (input.is_pdf && !report_pdf_status(input.pdf, name)) return 1;
  const int fd = input.fd;
  std::setvbuf(stdout, nullptr, _IOFBF, std::size_t{1} << 16);
  if (candidates) {
    return run_candidates(fd, input.lead, name, line.positional[0], line.options,
                          line.options.stop_words ? &stop_words : nullptr, input.typography);
  }
  input_plan plan;
  if (!plan_input(fd, *style, plan)) return fail("unable to keep a copy of the input: " + name);

  // 5: count the words, weighing the windows on the way.
  const std::int32_t requested = parse_window_size(line.positional[0]);
  counted_text text = make_counted_text(stop_words);
  count_options counting = weighing_options(requested);
  counting.copy_fd = plan.copy.get();
  counting.rules = &rules;
  counting.lead = input.lead;
  const count_result counted = count_page_words(fd, text, counting);
  if (counted.read == page_text::read_status::unreadable) return open_error(name);
  if (counted.read == page_text::read_status::read_error) {
    return fail("unable to read file: " + name);
  }
  if (counted.copy_failed) return fail("unable to keep a copy of the input: " + name);
  if (counted.pages_unreadable) return fail("unable to read back the page counts");

  // 6: fix the window size.
  std::int32_t window_size = requested;
  if (!window_size_valid(requested, text)) {
    window_size = 2;
    write_message("warning: invalid window size; defaulting to 2");
  }

  // 7: select the keywords. The reports need the words and their counts,
  // not the pages and weights, which are let go before the keywords are
  // copied out into the containers that the reports of the style read.
  std::vector<word_id> chosen;
  if (!choose_keywords(text, static_cast<std::uint64_t>(window_size), chosen)) {
    return fail("unable to read back the page counts");
  }
  release_selection_data(text);
  keywords_by_count by_count;
  keyword_set keywords;
  if (needs_keywords_by_count(*style)) add_keywords_by_count(text, chosen, by_count);
  if (needs_keyword_set(*style)) add_keyword_set(text, chosen, keywords);

  // 8, 9: the argument header and the reports of the style.
  write_argument_header(stdout, name, window_size);
  const bool all = *style == report_style::all_reports;
  if (*style == report_style::keywords_only) print_keywords_only(stdout, by_count);
  if (*style == report_style::frequency || all) print_frequency(stdout, by_count);
  if (*style == report_style::reading_order || all) {
    write_reading_order_report(stdout, text, keywords);
  }
  if (*style == report_style::reading_order_repeat || all) {
    if (!write_reading_order_repeat_report(stdout, plan.reread_fd, plan.reread_offset, keywords,
                                           rules)) {
      return fail("unable to read file: " + name);
    }
  }

  // 10: the exit status.
  return finish_output();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(page_text::argument_views(argc, argv));
  } catch (const std::bad_alloc&) {
    // What was held is freed by now, so the message can still be written.
    return fail("out of memory");
  }
}
