#!/bin/sh
# termsift on a real book read directly as a PDF, side by side with the
# converter's route through a pipe, timed by hyperfine in rounds:
#
#   bench/pdf_book.sh [BOOK.pdf]
#
#   pdftotext BOOK /dev/null                              the extraction alone
#   pdftotext BOOK - | termsift 5 keywords_only -         the converter's route
#   termsift --jobs=N 5 keywords_only BOOK                the PDF read directly,
#                                                         N = 1, 2, 4, 8
#   termsift 5 keywords_only BOOK                         with the default jobs
#
# every output sent to /dev/null, after a check that every route prints the
# same keyword list. Prints the medians, their ratios to the converter's
# route, and the peak memory of each program.
#
# Without an argument the book is genealogytree.pdf (382 pages) from
# Debian's texlive-pictures-doc package, fetched with `apt-get download`
# and unpacked with `dpkg-deb -x` into BENCH_BOOK_DIR (default
# ~/.cache/termsift-bench), outside the repository; it is fetched again only
# when missing. Settings, all optional, from the environment:
#
#   BENCH_BUILD_DIR  build directory (default build/bench)
#   BENCH_BOOK_DIR   where the package is unpacked
#   BENCH_RUNS       rounds of timed runs (default 10, after one warm-up round)
#   BENCH_JOBS       parallel build jobs (default 2)
#
# Needs cmake and a C++20 compiler, hyperfine, GNU time (/usr/bin/time -v),
# awk and pdftotext; on Debian: apt-get install -y hyperfine time poppler-utils
set -eu

SCRIPT=bench/pdf_book.sh
. "$(dirname "$0")/common.sh"
runs=${BENCH_RUNS:-10}

require_tools hyperfine pdftotext

# ---- the book ----------------------------------------------------------------

choose_book genealogytree "$@"

# ---- build -------------------------------------------------------------------

say "== building (Release) in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTERMSIFT_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target termsift >/dev/null
termsift=$build/termsift/termsift

# ---- the same output both ways -----------------------------------------------

mkdir -p "$data"
pages=$(pdftotext "$book" - | tr -cd '\f' | wc -c | tr -d ' ')
pdftotext "$book" - | "$termsift" 5 keywords_only - | sed 1d > "$data/book-converter.keywords"
for jobs in 1 2 4 8 0; do
  option=--jobs=$jobs
  [ "$jobs" -eq 0 ] && option=--
  "$termsift" "$option" 5 keywords_only "$book" | sed 1d > "$data/book-direct.keywords"
  cmp -s "$data/book-converter.keywords" "$data/book-direct.keywords" ||
    fail "the PDF read directly ($option) gives another keyword list than the converter's route"
done
say "== $book: $pages pages, $(($(wc -l < "$data/book-direct.keywords") - 2)) keywords," \
  "the same every way"

# ---- timings -----------------------------------------------------------------

# The commands take turns: each round is one hyperfine run of every command
# once, so that a change in the load of a shared machine weighs on all of
# them alike. Round 0 is the warm-up and is not counted.
q=\'
set -- \
  -n "pdftotext alone" "pdftotext $q$book$q /dev/null" \
  -n "pdftotext | termsift" "pdftotext $q$book$q - | $q$termsift$q 5 keywords_only - > /dev/null" \
  -n "termsift --jobs=1" "$q$termsift$q --jobs=1 5 keywords_only $q$book$q > /dev/null" \
  -n "termsift --jobs=2" "$q$termsift$q --jobs=2 5 keywords_only $q$book$q > /dev/null" \
  -n "termsift --jobs=4" "$q$termsift$q --jobs=4 5 keywords_only $q$book$q > /dev/null" \
  -n "termsift --jobs=8" "$q$termsift$q --jobs=8 5 keywords_only $q$book$q > /dev/null" \
  -n "termsift book.pdf" "$q$termsift$q 5 keywords_only $q$book$q > /dev/null"
: > "$data/book-times.csv"
round=0
while [ "$round" -le "$runs" ]; do
  hyperfine --runs 1 --style none --export-csv "$data/book-round.csv" "$@" >/dev/null
  [ "$round" -gt 0 ] && sed 1d "$data/book-round.csv" >> "$data/book-times.csv"
  round=$((round + 1))
done

peak_kb() {
  /usr/bin/time -v -o "$data/time.log" "$@" >/dev/null 2>/dev/null || true
  awk -F': ' '/Maximum resident set size/ { print $2 }' "$data/time.log"
}
rss_converter=$(peak_kb pdftotext "$book" /dev/null)
rss_one=$(peak_kb "$termsift" --jobs=1 5 keywords_only "$book")
rss_direct=$(peak_kb "$termsift" 5 keywords_only "$book")
processors=$(nproc)

say ""
say "== medians of $runs rounds (every run in $data/book-times.csv)"
awk -F, -v rss_c="$rss_converter" -v rss_1="$rss_one" -v rss_d="$rss_direct" \
    -v processors="$processors" '
'"$awk_rounds"'
  END {
    base = median(wall, "pdftotext | termsift")
    printf "  %-24s %9s %13s %11s\n", "command", "median s", "x converter", "user s"
    for (i = 1; i <= count; i++) {
      c = order[i]
      printf "  %-24s %9.3f %13.2f %11.3f\n", c, median(wall, c), median(wall, c) / base,
        median(user, c)
    }
    r = median(wall, "termsift --jobs=1") / base
    printf "  one job against the converter route: %.2f x (target <= 1.10: %s)\n",
      r, r <= 1.10 ? "met" : "MISSED"
    r = median(wall, "termsift book.pdf") / base
    limit = processors >= 8 ? 0.35 : 0.6
    printf "  default jobs (%d processors) against the converter route: %.2f x" \
      " (target <= %.2f: %s)\n", processors, r, limit, r <= limit ? "met" : "MISSED"
    printf "  peak RSS, KB: pdftotext %d, termsift --jobs=1 %d, termsift book.pdf %d\n",
      rss_c, rss_1, rss_d
  }' "$data/book-times.csv"
