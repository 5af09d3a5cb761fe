/*
 * Turns the counts of one document into a vector of numbers for each candidate term, for a model
 * to weigh. The constructor does the work that takes a pass over all the counts: it picks the most
 * frequent form of each word and candidate run, lists the words that are terms, and measures how
 * far shorter terms sit inside longer runs. After that the tables are only read: of() joins them
 * with the term's own figures, and box() gives the values and ranges that of() keeps to for all
 * words or all runs of the document. Names and values are tied by position alone, so both must
 * change together.
 */
#include "term_features.h"

#include <algorithm>
#include <cmath>

#include "term_model.h"
#include "term_words.h"

namespace termsift {

// The name at index i labels the i-th value that of() writes: "idf" stands at index 4 and is the
// fifth value written. box() looks its slots up here, so a name out of place would bound the wrong
// feature.
const std::array<std::string_view, kFeatureCount> kFeatureNames = {
    "size",          "occurrences",    "pages",          "page_share",    "idf",
    "tfidf",         "clustering",     "density",        "spread",        "heading",
    "heading_share", "contents_share", "capital_mid",    "capital_start", "digit_cut",
    "prose_share",   "function_word",  "number_word",    "two_letters",   "ends_ly",
    "ends_ed",       "code",           "bytes",          "plural_share",  "inside_longer",
    "in_runs",       "cohesion_rare",  "cohesion_freq",  "rarer_end",     "stop_inside",
    "association",   "repeated",       "document_pages", "typography",    "bold_share",
    "italic_share",  "larger_share",   "outline",        "listing_share", "inline_share",
    "block_share"};

namespace {

// In bytes. It keeps short words out of the suffix features: "only" has four and does not count as
// ending in "ly", "early" has five and does.
constexpr std::size_t kSuffixWordSize = 5;

// The occurrences added to a term's own in its styled shares (of). Chosen
// among 0 to 3 by the held-out figures of bench/fit_ranking.sh.
constexpr double kStyledPrior = 2;

bool has_suffix(std::string_view word, std::string_view suffix) {
  return word.size() >= kSuffixWordSize && word.ends_with(suffix);
}

bool looks_like_code(std::string_view text) {
  return text.find_first_of("=({[\"<;") != std::string_view::npos;
}

// A run packs the form of each word in two bits, the first word lowest, so eight bits hold four
// words. With forms = 6 (binary 0110), word 0 has form 2 and word 1 has form 1.
std::uint8_t form_bits(std::uint8_t forms, std::uint32_t k) {
  return static_cast<std::uint8_t>((unsigned{forms} >> (2 * k)) & 3u);
}

double share(std::uint64_t part, std::uint64_t whole) {
  return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

}  // namespace

term_features::term_features(const term_counts& counts,
                             const page_text::term_typography* typography)
    : counts_(counts), typography_(typography) {
  const std::size_t stems = counts.stem_terms.size();
  word_forms_.assign(stems, 0);
  for (std::uint32_t stem = 0; stem < stems; ++stem) {
    const stem_term& term = counts.stem_terms[stem];
    std::uint8_t best = 0;
    for (std::uint8_t f = 1; f < 3; ++f) {
      // On equal counts the token first in byte order wins, so the choice does not hang on the
      // numbering of the forms. The test for more than 0 keeps unused forms out of the tie; a stem
      // with no counts at all stays at form 0.
      if (term.forms[f] > term.forms[best] ||
          (term.forms[f] == term.forms[best] && term.forms[f] > 0 &&
           token_of(counts, stem, f) < token_of(counts, stem, best))) {
        best = f;
      }
    }
    word_forms_[stem] = best;
    // Stop words get a form above but are not terms by themselves, and their occurrences stay out
    // of total_words_, which scales the association feature.
    if (!term.stop && term.figures.occurrences > 0) {
      words_.push_back(stem);
      total_words_ += static_cast<double>(term.figures.occurrences);
    }
  }
  run_forms_.assign(counts.runs.size(), 0);
  for (std::uint32_t r = 0; r < counts.runs.size(); ++r) {
    const run_term& run = counts.runs[r];
    // A run passed over here keeps form 0 as a mere filler; for_each_term does not yield such
    // runs.
    if (!is_run_candidate(run.figures)) continue;
    run_forms_[r] = run_form_of(run);
  }
  find_inside_longer_runs();
}

std::vector<term_ref> term_features::terms() const {
  std::vector<term_ref> all;
  for_each_term([&all](term_ref term) { all.push_back(term); });
  return all;
}

std::string term_features::form_text(const run_term& run, std::uint8_t forms) const {
  std::string text;
  for (std::uint32_t k = 0; k < run.size; ++k) {
    if (k > 0) text += ' ';
    text += token_of(counts_, run.stems[k], form_bits(forms, k));
  }
  return text;
}

std::uint8_t term_features::run_form_of(const run_term& run) const {
  std::uint8_t best = run.first_form;
  std::uint64_t best_count = first_form_count(counts_, run);
  // The run itself holds its first form; the others are chained through run_forms by links that
  // count from 1, so link 1 is run_forms[0] and 0 ends the chain.
  for (std::uint32_t link = run.more_forms; link != 0;) {
    const run_form& other = counts_.run_forms[link - 1];
    // The texts are built only when the counts tie, and comparing them makes the result
    // independent of the order of the chain.
    if (other.count > best_count ||
        (other.count == best_count && form_text(run, other.form) < form_text(run, best))) {
      best = other.form;
      best_count = other.count;
    }
    link = other.next;
  }
  return best;
}

// For every word (by stem) and run, the largest share of its occurrences
// that one longer candidate run holds; and for every word, the candidate
// runs that hold it.
void term_features::find_inside_longer_runs() {
  word_inside_.assign(counts_.stem_terms.size(), 0.0f);
  run_inside_.assign(counts_.runs.size(), 0.0f);
  word_runs_.assign(counts_.stem_terms.size(), 0);
  for (std::size_t r = 0; r < counts_.runs.size(); ++r) {
    const run_term& run = counts_.runs[r];
    if (!is_run_candidate(run.figures)) continue;
    const double n = static_cast<double>(run.figures.occurrences);
    for (std::uint32_t k = 0; k < run.size; ++k) {
      const std::uint32_t stem = run.stems[k];
      const stem_term& word = counts_.stem_terms[stem];
      // Passing over words without occurrences also keeps the division below from dividing by
      // zero.
      if (word.stop || word.figures.occurrences == 0) continue;
      ++word_runs_[stem];
      const float s = static_cast<float>(n / static_cast<double>(word.figures.occurrences));
      // The largest share, not the sum: a word met 10 times, in one run 6 times and in another 3
      // times, gets 0.6.
      word_inside_[stem] = std::max(word_inside_[stem], s);
    }
    if (run.size < 3) continue;
    for (std::uint32_t i = 0; i < run.size; ++i) {
      // The part is the words from i up to but not including j, at least two of them, since single
      // words were dealt with above. A run of three words has the parts 0 to 2 and 1 to 3; the
      // whole run is passed over.
      for (std::uint32_t j = i + 2; j <= run.size; ++j) {
        if (j - i == run.size) continue;
        // The index counts from 1, with 0 for a part that is not among the runs.
        const std::size_t index = find_run_index(counts_, run.stems + i, j - i);
        if (index == 0) continue;
        const run_term& part = counts_.runs[index - 1];
        if (!is_run_candidate(part.figures)) continue;
        const float s = static_cast<float>(n / static_cast<double>(part.figures.occurrences));
        run_inside_[index - 1] = std::max(run_inside_[index - 1], s);
      }
    }
  }
}

std::uint32_t term_features::size(term_ref term) const {
  return term.run ? counts_.runs[term.index].size : 1;
}

// A word acts as a run of one, so callers can loop up to size() for both kinds; k is ignored for a
// word.
std::uint32_t term_features::stem_at(term_ref term, std::uint32_t k) const {
  return term.run ? counts_.runs[term.index].stems[k] : term.index;
}

std::uint8_t term_features::form_at(term_ref term, std::uint32_t k) const {
  return term.run ? form_bits(run_forms_[term.index], k) : word_forms_[term.index];
}

const term_figures& term_features::figures(term_ref term) const {
  return term.run ? counts_.runs[term.index].figures : counts_.stem_terms[term.index].figures;
}

std::string term_features::text(term_ref term) const {
  if (!term.run) return token_of(counts_, term.index, word_forms_[term.index]);
  return form_text(counts_.runs[term.index], run_forms_[term.index]);
}

feature_vector term_features::of(term_ref term) const {
  feature_vector v{};
  const term_figures& f = figures(term);
  const std::uint32_t words = size(term);
  const double n = static_cast<double>(f.occurrences);
  const double pages = std::max<double>(1.0, static_cast<double>(counts_.page_count));
  // This floor and the one on pages keep the divisions and logarithms below defined for a term or
  // document with no pages.
  const double holding = std::max<double>(1.0, static_cast<double>(f.pages));
  const double idf = std::log(std::max(1.0, pages / holding));
  // The pages that n occurrences thrown at random would touch. With 100 occurrences in 100 pages
  // that is about 63.2; a term found on only 10 of them gets a clustering of ln(6.32), about 1.84.
  const double expected = pages * (1 - std::exp(-n / pages));
  const std::string first = token_of(counts_, stem_at(term, 0), form_at(term, 0));
  const std::string last =
      words == 1 ? first : token_of(counts_, stem_at(term, words - 1), form_at(term, words - 1));
  const std::string whole = words == 1 ? first : text(term);
  std::size_t i = 0;
  v[i++] = words;
  v[i++] = std::log1p(n);
  v[i++] = std::log1p(static_cast<double>(f.pages));
  v[i++] = static_cast<double>(f.pages) / pages;
  v[i++] = idf;
  v[i++] = std::log1p(n * idf);
  // The inner floor keeps the logarithm finite when there are no occurrences; the outer one turns
  // terms spread more evenly than chance into 0.
  v[i++] = std::max(0.0, std::log(std::max(expected, 1e-9) / holding));
  v[i++] = n / holding;
  v[i++] = static_cast<double>(f.last_page - f.first_page + 1) / pages;
  v[i++] = std::log1p(static_cast<double>(f.heading));
  v[i++] = share(f.heading, f.occurrences);
  v[i++] = share(f.furniture, f.occurrences);
  // Of 10 occurrences with 4 capitals at a sentence start, 3 capitals in prose give 3 / 6 = 0.5.
  // The min keeps the difference from going below zero, and share() gives 0 when nothing is left.
  v[i++] = share(f.capital_in_prose, f.occurrences - std::min(f.occurrences, f.capital_at_start));
  v[i++] = share(f.capital_at_start, f.occurrences);
  v[i++] = share(f.digit_cut, f.occurrences);
  v[i++] = share(f.prose, f.occurrences);
  v[i++] = is_function_word(first) || is_function_word(last) ? 1 : 0;
  v[i++] = is_number_word(first) || is_number_word(last) ? 1 : 0;
  v[i++] = first.size() == 2 || last.size() == 2 ? 1 : 0;
  v[i++] = has_suffix(last, "ly") ? 1 : 0;
  v[i++] = has_suffix(last, "ed") ? 1 : 0;
  v[i++] = looks_like_code(whole) ? 1 : 0;
  v[i++] = static_cast<double>(whole.size());
  // The plural share: of the last word's occurrences (a word's own), in
  // the plural forms.
  {
    // For a run these are the last word's counts in the whole document, not just inside the run.
    // Form counts of 8, 1 and 1 give 2 / 10 = 0.2.
    const stem_term& w = counts_.stem_terms[stem_at(term, words - 1)];
    const std::uint64_t all = w.forms[0] + w.forms[1] + w.forms[2];
    v[i++] = share(all - w.forms[0], all);
  }
  v[i++] = term.run ? run_inside_[term.index] : word_inside_[term.index];
  // Both branches must write the same seven slots in the same order, or every later feature would
  // shift. The constants for a word are repeated in box().
  if (!term.run) {
    v[i++] = std::log1p(static_cast<double>(word_runs_[term.index]));
    v[i++] = 1;  // cohesion with itself
    v[i++] = 1;
    v[i++] = std::log1p(n);
    v[i++] = 0;
    v[i++] = 0;
    v[i++] = 0;
  } else {
    const run_term& run = counts_.runs[term.index];
    const double a = static_cast<double>(counts_.stem_terms[run.stems[0]].figures.occurrences);
    const double b =
        static_cast<double>(counts_.stem_terms[run.stems[run.size - 1]].figures.occurrences);
    const double rare = std::max(1.0, std::min(a, b));
    const double frequent = std::max(1.0, std::max(a, b));
    v[i++] = std::log1p(static_cast<double>(
        std::min(word_runs_[run.stems[0]], word_runs_[run.stems[run.size - 1]])));
    // With n = 6 and end words met 10 and 40 times, the cohesions are 0.6 and 0.15. In a document
    // of 1000 counted words the association below is ln(6 x 1000 / 400), about 2.71.
    v[i++] = n / rare;
    v[i++] = n / frequent;
    v[i++] = std::log1p(rare);
    bool stop_inside = false;
    // Looks only at the words between the ends, so a run of two words never has a stop word
    // inside.
    for (std::uint32_t k = 1; k + 1 < run.size; ++k) {
      stop_inside = stop_inside || counts_.stem_terms[run.stems[k]].stop;
    }
    v[i++] = stop_inside ? 1 : 0;
    v[i++] = std::log(n * std::max(1.0, total_words_) / (rare * frequent));
    // Compares stems, so two different forms of one stem at the ends also count as repeated.
    v[i++] = run.stems[0] == run.stems[run.size - 1] ? 1 : 0;
  }
  v[i++] = std::log(pages);
  const page_text::typographic_counts t = typography_of(term);
  v[i++] = typography_ == nullptr || typography_->empty() ? 0 : 1;
  // The styled shares, over the occurrences and kStyledPrior more: a term
  // met once, in a code font, is not "always in a code font" the way one
  // met in it twenty times of twenty is. A term counted in more styled
  // words than in the page text (where the two cut words apart
  // differently) counts as styled in all its occurrences.
  auto styled_share = [&f](std::uint32_t styled) {
    const std::uint64_t part = std::min<std::uint64_t>(styled, f.occurrences);
    // One styled occurrence of one gives 1 / 3, about 0.33; twenty of twenty give 20 / 22, about
    // 0.91.
    return static_cast<double>(part) / (static_cast<double>(f.occurrences) + kStyledPrior);
  };
  v[i++] = styled_share(t.bold);
  v[i++] = styled_share(t.italic);
  v[i++] = styled_share(t.larger);
  v[i++] = std::log1p(static_cast<double>(t.outline));
  // The code font told apart by its lines: on listing lines (a program's
  // text, much of it names an example makes up), inside lines of prose
  // (where the text talks about the term), and on listing lines in blocks
  // of them.
  v[i++] = styled_share(t.listing);
  // Relies on listing occurrences being counted in mono as well, which leaves those in a code font
  // on other lines.
  v[i++] = styled_share(t.mono - t.listing);
  v[i++] = styled_share(t.listing_block);
  return v;
}

// A bound must hold for every vector of its kind. The ranking scores a vector outside its box with
// the whole model, so a bound out of step with of() loses the shorter trees.
feature_box term_features::box(bool runs) const {
  feature_box box;
  // A name that is not a feature's bounds nothing.
  auto bound = [&box](std::string_view name, double low, double high) {
    const auto at = std::find(kFeatureNames.begin(), kFeatureNames.end(), name);
    if (at == kFeatureNames.end()) return;
    const auto f = static_cast<std::size_t>(at - kFeatureNames.begin());
    box.low[f] = low;
    box.high[f] = high;
  };
  auto fix = [&bound](std::string_view name, double value) { bound(name, value, value); };
  if (runs) {
    bound("size", 2, kMaxRunWords);
  } else {
    // What of() sets for a word alone.
    fix("size", 1);
    // Only the slots that are constant for a word are fixed; in_runs and rarer_end differ from
    // word to word and stay open.
    fix("cohesion_rare", 1);
    fix("cohesion_freq", 1);
    fix("stop_inside", 0);
    fix("association", 0);
    fix("repeated", 0);
  }
  const double pages = std::max<double>(1.0, static_cast<double>(counts_.page_count));
  // The same expression as in of(), so that the fixed value equals the computed one exactly.
  fix("document_pages", std::log(pages));
  const bool styled = typography_ != nullptr && !typography_->empty();
  fix("typography", styled ? 1 : 0);
  if (!styled) {
    for (const std::string_view name : {"bold_share", "italic_share", "larger_share", "outline",
                                        "listing_share", "inline_share", "block_share"}) {
      fix(name, 0);
    }
  }
  return box;
}

// Looks the term up by the tokens of its most frequent form, the one text() shows. Without
// typography the result is empty counts.
page_text::typographic_counts term_features::typography_of(term_ref term) const {
  if (typography_ == nullptr || typography_->empty()) return {};
  std::string key;
  for (std::uint32_t k = 0; k < size(term); ++k) {
    page_text::append_to_term_key(key, token_of(counts_, stem_at(term, k), form_at(term, k)));
  }
  return typography_->counts(key);
}

}  // namespace termsift
