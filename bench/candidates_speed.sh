#!/bin/sh
# Speed and memory of termsift's candidates report, side by side with its
# keyword list on the same input, in one hyperfine run per input:
#
#   bench/candidates_speed.sh
#
#   termsift 5 keywords_only FILE     the reference
#   termsift 5 candidates FILE
#
# on the benchmark input of book-length pages (the one bench/run.sh writes,
# made here when missing) and on the body text of one book of the index
# bench (genealogytree, 370 pages). Prints the medians, the ratio of
# candidates to keywords_only, and the peak memory of each.
#
# Settings from the environment: BENCH_BUILD_DIR (default build/bench),
# BENCH_DIR (inputs, default BENCH_BUILD_DIR/data), BENCH_SIZE (default
# 256M), BENCH_RUNS (default 5, after one warm-up), BENCH_JOBS (default 2),
# INDEX_BENCH (default ../shared/index-bench beside the checkout; the book
# is skipped when it is not there), BENCH_BOOK (default genealogytree).
#
# Needs cmake, a C++20 compiler, hyperfine, GNU time and awk; on Debian:
# apt-get install -y hyperfine time
set -eu

SCRIPT=bench/candidates_speed.sh
. "$(dirname "$0")/common.sh"
size=${BENCH_SIZE:-256M}
runs=${BENCH_RUNS:-5}
bench=${INDEX_BENCH:-$root/../shared/index-bench}
book=${BENCH_BOOK:-genealogytree}
require_tools hyperfine

say "== building (Release) in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DTERMSIFT_BUILD_BENCH=ON -DTERMSIFT_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target termsift make_page_text >/dev/null
termsift=$build/termsift/termsift
generator=$build/bench/make_page_text
mkdir -p "$data"

inputs=""
pages_file=$data/pages-$size.txt
if [ ! -f "$pages_file" ] || [ "$generator" -nt "$pages_file" ]; then
  say "== writing $pages_file"
  "$generator" "$size" > "$pages_file.part"
  mv "$pages_file.part" "$pages_file"
fi
inputs=$pages_file
if [ -f "$bench/books/$book/body.txt.gz" ]; then
  gzip -dc "$bench/books/$book/body.txt.gz" > "$data/$book.txt"
  inputs="$inputs $data/$book.txt"
else
  say "== no index bench at $bench: $book skipped"
fi

peak_kb() {
  /usr/bin/time -v -o "$data/time.log" "$@" >/dev/null 2>/dev/null || true
  awk -F': ' '/Maximum resident set size/ { print $2 }' "$data/time.log"
}

q=\'
for file in $inputs; do
  name=$(basename "$file" .txt)
  say ""
  say "== $file"
  hyperfine --warmup 1 --runs "$runs" --style basic \
    --export-csv "$data/candidates-$name.csv" \
    -n "keywords_only" "$q$termsift$q 5 keywords_only $q$file$q > /dev/null" \
    -n "candidates" "$q$termsift$q 5 candidates $q$file$q > /dev/null"
  rss_keywords=$(peak_kb "$termsift" 5 keywords_only "$file")
  rss_candidates=$(peak_kb "$termsift" 5 candidates "$file")
  awk -F, -v rk="$rss_keywords" -v rc="$rss_candidates" '
    NR > 1 { gsub(/"/, ""); median[$1] = $4 }
    END {
      printf "medians: keywords_only %.3f s, candidates %.3f s (%.2f x); " \
             "peak memory %s KB and %s KB\n",
             median["keywords_only"], median["candidates"],
             median["candidates"] / median["keywords_only"], rk, rc
    }' "$data/candidates-$name.csv"
done
