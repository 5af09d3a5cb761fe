#!/bin/sh
# What reading a PDF's typography (fonts and outline) costs, side by side
# with the reading of its text alone and with termsift's reports on it:
#
#   bench/pdf_typography.sh BOOK.pdf...
#
#   termsift 5 keywords_only BOOK      the reference of the candidates report
#   termsift 5 candidates BOOK
#   pdf_read BOOK                      the page text alone, as the programs read it
#   pdf_read --typography BOOK         the page text, the fonts of every page,
#                                      the outline and the terms' counts
#
# all at the default jobs, each output sent to /dev/null. The commands take
# turns, one run of each per round, so that the load of a shared machine
# weighs on all of them alike; round 0 is a warm-up. Prints for each book
# the medians, the typography's extra time (the two readings' difference),
# and candidates with that time added against keywords_only.
#
# Settings from the environment: BENCH_BUILD_DIR (default build/bench),
# BENCH_DIR (results, default BENCH_BUILD_DIR/data), BENCH_RUNS (rounds,
# default 5), BENCH_JOBS (parallel build jobs, default 2).
#
# Needs cmake, a C++20 compiler, hyperfine, GNU time and awk; on Debian:
# apt-get install -y hyperfine time
set -eu

SCRIPT=bench/pdf_typography.sh
. "$(dirname "$0")/common.sh"
runs=${BENCH_RUNS:-5}
require_tools hyperfine
[ $# -ge 1 ] || fail "usage: bench/pdf_typography.sh BOOK.pdf..."

say "== building (Release) in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DTERMSIFT_BUILD_BENCH=ON -DTERMSIFT_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target termsift pdf_read >/dev/null
termsift=$build/termsift/termsift
reader=$build/bench/pdf_read
mkdir -p "$data"
say "== $(nproc) processors; $runs rounds after a warm-up"

q=\'
for book in "$@"; do
  [ -r "$book" ] || fail "cannot read $book"
  name=$(basename "$book" .pdf)
  say ""
  say "== $name"
  "$reader" --typography "$book" | sed 's/^/  /'
  set -- \
    -n "keywords_only" "$q$termsift$q 5 keywords_only $q$book$q > /dev/null" \
    -n "candidates" "$q$termsift$q 5 candidates $q$book$q > /dev/null" \
    -n "read text" "$q$reader$q $q$book$q > /dev/null" \
    -n "read text+typography" "$q$reader$q --typography $q$book$q > /dev/null"
  : > "$data/typography-$name.csv"
  round=0
  while [ "$round" -le "$runs" ]; do
    hyperfine --runs 1 --style none --export-csv "$data/typography-round.csv" "$@" >/dev/null
    [ "$round" -gt 0 ] && sed 1d "$data/typography-round.csv" >> "$data/typography-$name.csv"
    round=$((round + 1))
  done
  awk -F, '
  '"$awk_rounds"'
    END {
      base = median(wall, "keywords_only")
      printf "  %-22s %9s %16s %9s\n", "command", "median s", "x keywords_only", "user s"
      for (i = 1; i <= count; i++) {
        c = order[i]
        printf "  %-22s %9.3f %16.2f %9.3f\n", c, median(wall, c), median(wall, c) / base,
          median(user, c)
      }
      extra = median(wall, "read text+typography") - median(wall, "read text")
      printf "  typography: %.3f s more (%.2f x the text alone)\n", extra,
        median(wall, "read text+typography") / median(wall, "read text")
      r = (median(wall, "candidates") + extra) / base
      printf "  candidates with the typography against keywords_only: %.2f x" \
        " (target <= 1.50: %s)\n", r, r <= 1.5 ? "met" : "MISSED"
    }' "$data/typography-$name.csv"
done
