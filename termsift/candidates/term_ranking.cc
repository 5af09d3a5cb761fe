#include "term_ranking.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "term_words.h"

namespace termsift {

namespace {

// The weights, chosen on the index bench (bench/README.md) for all its
// books together.
constexpr double kHeadingWeight = 10.0;  // per share of occurrences on heading lines
constexpr double kCapitalWeight = 2.0;   // per share of capitals in running text
constexpr double kFunctionWord = 0.01;   // a function word, or a run that begins or ends in one
constexpr double kNumberWord = 0.1;
constexpr double kTwoLetters = 0.3;
// English words of five bytes or more ending in "ly" (adverbs: "manually")
// and in "ed" (past participles: "specified") are seldom index terms.
constexpr double kEndsInLy = 0.1;
constexpr double kEndsInEd = 0.5;
constexpr std::size_t kSuffixWordSize = 5;
// A word gets 1 + kWordHeading for each occurrence on a heading line, up to
// kWordHeadingCap of them: a book's headings name its topics.
constexpr double kWordHeading = 8.0;
constexpr std::uint64_t kWordHeadingCap = 3;
constexpr double kRunWeight = 0.3;         // a run of several words against a single word
constexpr double kRunHeadingWeight = 3.0;  // per run occurrence on a heading line
constexpr double kInsideLonger = 0.01;     // a run that nearly always stands inside a longer one
constexpr double kInsideShare = 0.8;
// Running text: a term that stands only in code and examples, never on a
// line that holds a stop word, keeps kProseFloor of its score; one that
// stands in running text in at least (1 - kProseFloor) / kProseSlope of
// its occurrences keeps it all. A word found on such lines in more than
// kPlainShare of its occurrences is plain English more often than a term.
constexpr double kProseFloor = 0.3;
constexpr double kProseSlope = 2.0;
constexpr double kPlainShare = 0.9;
constexpr double kPlainSlope = 6.0;
constexpr double kCode = 0.1;      // a token holding a byte of code: = ( { [ " < ;
constexpr double kRepeated = 0.1;  // a run that ends in its first word, or between two-letter words
// The list takes words and runs from their own rankings: the first
// kWordsFirst words, then a run for every word up to kRunsBeside runs, then
// a run for every kLaterRunStep words.
constexpr std::uint64_t kWordsFirst = 100;
constexpr std::uint64_t kRunsBeside = 250;
constexpr std::uint64_t kLaterRunStep = 3;

// The factor for a term's share of occurrences in running text.
double prose_factor(const term_figures& f) {
  const double share = static_cast<double>(f.prose) / static_cast<double>(f.occurrences);
  return std::min(1.0, kProseFloor + kProseSlope * share);
}

bool has_suffix(std::string_view word, std::string_view suffix) {
  return word.size() >= kSuffixWordSize && word.ends_with(suffix);
}

bool looks_like_code(std::string_view text) {
  return text.find_first_of("=({[\"<;") != std::string_view::npos;
}

// How many words stand before the run of rank `rank` (from 0).
std::uint64_t run_place(std::uint64_t rank) {
  if (rank < kRunsBeside) return kWordsFirst + rank;
  return kWordsFirst + kRunsBeside + (rank - kRunsBeside) * kLaterRunStep;
}

// The score of a term before what depends on its words.
double evidence(const term_figures& f, std::uint64_t page_count) {
  const double n = static_cast<double>(f.occurrences);
  const double outside = static_cast<double>(f.occurrences - f.furniture);
  if (outside <= 0 || f.pages == 0) return 0;
  const double pages = static_cast<double>(page_count);
  const double holding = static_cast<double>(f.pages);
  double s = f.pages < page_count ? outside * std::log(pages / holding) : 0.0;
  s *= 1 + kHeadingWeight * static_cast<double>(f.heading) / n;
  const double mid_sentence = std::max(1.0, n - static_cast<double>(f.capital_at_start));
  s *= 1 + kCapitalWeight * static_cast<double>(f.capital_in_prose) / mid_sentence;
  s *= 1 - static_cast<double>(f.digit_cut) / n;
  // Residual idf: the pages that occurrences spread at random would hold,
  // against the pages that do hold the term.
  const double expected = pages * (1 - std::exp(-n / pages));
  s *= 1 + std::max(0.0, std::log(expected / holding));
  return s;
}

// A ranked term before its text is made: where it comes from.
struct scored {
  double score = 0;
  std::uint32_t index = 0;  // a stem id, or a run index
  bool run = false;
};

// The plural form of word `k` in the form bits of a run.
std::uint8_t form_at(std::uint8_t forms, std::uint32_t k) {
  return static_cast<std::uint8_t>((unsigned{forms} >> (2 * k)) & 3u);
}

class ranking {
 public:
  explicit ranking(const term_counts& counts) : counts_(counts) { choose_word_forms(); }

  std::vector<candidate> rank(std::uint64_t top) {
    std::vector<bool> word_inside(counts_.stem_terms.size(), false);
    std::vector<bool> run_inside(counts_.runs.size(), false);
    find_inside_longer_runs(word_inside, run_inside);
    std::vector<scored> words;
    for (std::uint32_t stem = 0; stem < counts_.stem_terms.size(); ++stem) {
      const stem_term& term = counts_.stem_terms[stem];
      if (term.stop || term.figures.occurrences < 3) continue;
      words.push_back({word_score(stem) * (word_inside[stem] ? kInsideLonger : 1.0), stem, false});
    }
    std::vector<scored> runs;
    for (std::uint32_t r = 0; r < counts_.runs.size(); ++r) {
      if (counts_.runs[r].figures.occurrences < 3) continue;
      runs.push_back({run_score(r) * (run_inside[r] ? kInsideLonger : 1.0), r, true});
    }
    const std::vector<candidate> best_words = best_of(std::move(words), top);
    const std::vector<candidate> best_runs = best_of(std::move(runs), top);
    // Both lists in turn: the run of rank r after the first run_place(r)
    // words.
    std::vector<candidate> terms;
    terms.reserve(std::min<std::uint64_t>(top, best_words.size() + best_runs.size()));
    std::size_t w = 0;
    std::size_t r = 0;
    while (terms.size() < top && (w < best_words.size() || r < best_runs.size())) {
      const bool take_word = r == best_runs.size() || (w < best_words.size() && w < run_place(r));
      terms.push_back(take_word ? best_words[w++] : best_runs[r++]);
    }
    return terms;
  }

 private:
  // The best `top` of `all` (every one when there are fewer) as
  // candidates, the highest score first and, among equal scores, in byte
  // order of their text.
  std::vector<candidate> best_of(std::vector<scored> all, std::uint64_t top) const {
    // Only the terms that can be among the best `top` get their text: those
    // scoring at least the top-th score.
    if (all.size() > top) {
      std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(top - 1), all.end(),
                       [](const scored& a, const scored& b) { return a.score > b.score; });
      const double cut = all[top - 1].score;
      std::erase_if(all, [cut](const scored& s) { return s.score < cut; });
    }
    std::vector<candidate> terms;
    terms.reserve(all.size());
    for (const scored& s : all) terms.push_back(make_candidate(s));
    std::sort(terms.begin(), terms.end(), [](const candidate& a, const candidate& b) {
      if (a.score != b.score) return a.score > b.score;
      return a.text < b.text;
    });
    if (terms.size() > top) terms.resize(top);
    return terms;
  }

  // The most frequent form of every stem; on a tie the first in byte order.
  void choose_word_forms() {
    word_forms_.assign(counts_.stem_terms.size(), 0);
    for (std::uint32_t stem = 0; stem < counts_.stem_terms.size(); ++stem) {
      const stem_term& term = counts_.stem_terms[stem];
      std::uint8_t best = 0;
      for (std::uint8_t f = 1; f < 3; ++f) {
        if (term.forms[f] > term.forms[best] ||
            (term.forms[f] == term.forms[best] && term.forms[f] > 0 &&
             token_of(counts_, stem, f) < token_of(counts_, stem, best))) {
          best = f;
        }
      }
      word_forms_[stem] = best;
    }
  }

  double word_score(std::uint32_t stem) const {
    double s = evidence(counts_.stem_terms[stem].figures, counts_.page_count);
    const std::string word = token_of(counts_, stem, word_forms_[stem]);
    if (is_function_word(word)) s *= kFunctionWord;
    if (is_number_word(word)) s *= kNumberWord;
    if (word.size() == 2) s *= kTwoLetters;
    if (has_suffix(word, "ly")) s *= kEndsInLy;
    if (has_suffix(word, "ed")) s *= kEndsInEd;
    const term_figures& f = counts_.stem_terms[stem].figures;
    s *= prose_factor(f);
    const double share = static_cast<double>(f.prose) / static_cast<double>(f.occurrences);
    s *= 1 - kPlainSlope * std::max(0.0, share - kPlainShare);
    if (looks_like_code(word)) s *= kCode;
    s *=
        1 + kWordHeading * static_cast<double>(std::min<std::uint64_t>(f.heading, kWordHeadingCap));
    return s;
  }

  std::string form_text(const run_term& run, std::uint8_t forms) const {
    std::string text;
    for (std::uint32_t k = 0; k < run.size; ++k) {
      if (k > 0) text += ' ';
      text += token_of(counts_, run.stems[k], form_at(forms, k));
    }
    return text;
  }

  // The most frequent form of `run`; on a tie the first in byte order of
  // its text.
  std::uint8_t run_form_of(const run_term& run) const {
    std::uint8_t best = run.first_form;
    std::uint64_t best_count = first_form_count(counts_, run);
    for (std::uint32_t link = run.more_forms; link != 0;) {
      const run_form& other = counts_.run_forms[link - 1];
      if (other.count > best_count ||
          (other.count == best_count && form_text(run, other.form) < form_text(run, best))) {
        best = other.form;
        best_count = other.count;
      }
      link = other.next;
    }
    return best;
  }

  double run_score(std::uint32_t r) const {
    const run_term& run = counts_.runs[r];
    const term_figures& f = run.figures;
    double s = evidence(f, counts_.page_count);
    const std::uint64_t ends =
        std::min(counts_.stem_terms[run.stems[0]].figures.occurrences,
                 counts_.stem_terms[run.stems[run.size - 1]].figures.occurrences);
    s *= kRunWeight * std::sqrt(static_cast<double>(f.occurrences) / static_cast<double>(ends));
    s *= 1 + kRunHeadingWeight * static_cast<double>(f.heading);
    const std::uint8_t forms = run_form_of(run);
    if (is_function_word(token_of(counts_, run.stems[0], form_at(forms, 0))) ||
        is_function_word(
            token_of(counts_, run.stems[run.size - 1], form_at(forms, run.size - 1)))) {
      s *= kFunctionWord;
    }
    s *= prose_factor(f);
    const std::string first = token_of(counts_, run.stems[0], form_at(forms, 0));
    const std::string last =
        token_of(counts_, run.stems[run.size - 1], form_at(forms, run.size - 1));
    if (run.stems[0] == run.stems[run.size - 1] || (first.size() == 2 && last.size() == 2)) {
      s *= kRepeated;
    }
    if (looks_like_code(form_text(run, forms))) s *= kCode;
    return s;
  }

  // Marks the words (by stem id) and the runs (by run index) that stand,
  // in at least kInsideShare of their occurrences, inside one longer run of
  // three occurrences or more: a word of an example sentence that a book
  // repeats, the two words of a three-word term.
  void find_inside_longer_runs(std::vector<bool>& words, std::vector<bool>& runs) const {
    auto inside = [](const term_figures& longer, const term_figures& part) {
      return static_cast<double>(longer.occurrences) >=
             kInsideShare * static_cast<double>(part.occurrences);
    };
    for (std::size_t r = 0; r < counts_.runs.size(); ++r) {
      const run_term& run = counts_.runs[r];
      if (run.figures.occurrences < 3) continue;
      for (std::uint32_t k = 0; k < run.size; ++k) {
        const stem_term& word = counts_.stem_terms[run.stems[k]];
        if (!word.stop && inside(run.figures, word.figures)) words[run.stems[k]] = true;
      }
      for (std::uint32_t i = 0; i < run.size; ++i) {
        for (std::uint32_t j = i + 2; j <= run.size; ++j) {
          if (j - i == run.size) continue;
          const std::size_t index = find_run_index(counts_, run.stems + i, j - i);
          if (index == 0) continue;
          const run_term& part = counts_.runs[index - 1];
          if (part.figures.occurrences >= 3 && inside(run.figures, part.figures)) {
            runs[index - 1] = true;
          }
        }
      }
    }
  }

  candidate make_candidate(const scored& s) const {
    candidate term;
    term.score = s.score;
    if (!s.run) {
      term.figures = counts_.stem_terms[s.index].figures;
      term.size = 1;
      term.stems[0] = s.index;
      term.forms[0] = word_forms_[s.index];
      term.text = token_of(counts_, s.index, term.forms[0]);
      return term;
    }
    const run_term& run = counts_.runs[s.index];
    const std::uint8_t forms = run_form_of(run);
    term.figures = run.figures;
    term.size = run.size;
    for (std::uint32_t k = 0; k < run.size; ++k) {
      term.stems[k] = run.stems[k];
      term.forms[k] = form_at(forms, k);
    }
    term.text = form_text(run, forms);
    return term;
  }

  const term_counts& counts_;
  std::vector<std::uint8_t> word_forms_;  // by stem id
};

}  // namespace

std::vector<candidate> rank_candidates(const term_counts& counts, std::uint64_t top) {
  if (top == 0) return {};
  return ranking(counts).rank(top);
}

void find_spellings(const term_counts& counts, std::vector<candidate>& terms) {
  // Per word of the terms (stem and form): the best spelling with a
  // capital, its count, and the count of all spellings with a capital.
  struct choice {
    std::string_view spelling;
    std::uint64_t count = 0;
    std::uint64_t with_capitals = 0;
  };
  auto word_key = [](std::uint32_t stem, std::uint8_t form) {
    return std::uint64_t{stem} << 2 | form;
  };
  std::unordered_map<std::uint64_t, choice> choices;
  for (const candidate& term : terms) {
    for (std::uint32_t k = 0; k < term.size; ++k) {
      choices.emplace(word_key(term.stems[k], term.forms[k]), choice{});
    }
  }
  for (const auto& [spelling, entry] : counts.spellings) {
    const auto it = choices.find(word_key(entry.stem, entry.form));
    if (it == choices.end()) continue;
    choice& c = it->second;
    c.with_capitals += entry.count;
    if (entry.count > c.count || (entry.count == c.count && spelling < c.spelling)) {
      c.spelling = spelling;
      c.count = entry.count;
    }
  }
  for (candidate& term : terms) {
    term.spelling.clear();
    for (std::uint32_t k = 0; k < term.size; ++k) {
      if (k > 0) term.spelling += ' ';
      const choice& c = choices[word_key(term.stems[k], term.forms[k])];
      const stem_term& word = counts.stem_terms[term.stems[k]];
      const std::uint64_t lower_count = word.forms[term.forms[k]] - c.with_capitals;
      // A spelling with a capital sorts before the lower-case one.
      if (c.count > 0 && c.count >= lower_count) {
        term.spelling += c.spelling;
      } else {
        term.spelling += token_of(counts, term.stems[k], term.forms[k]);
      }
    }
  }
}

}  // namespace termsift
