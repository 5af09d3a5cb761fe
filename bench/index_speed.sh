#!/bin/sh
# Speed and memory of leafcite's index path on real books' page text, side
# by side in one hyperfine run:
#
#   bench/index_speed.sh
#
#   LC_ALL=C wc -w FILE                      the reference of plain leafcite
#   leafcite FILE KEYWORDS                   plain, the reference of the rest
#   leafcite --index FILE KEYWORDS           every index option
#   leafcite --terms-only FILE KEYWORDS      each new option alone
#   leafcite --subentries FILE KEYWORDS
#
# FILE is the body text of every book of the index bench, one after the
# other and repeated to BENCH_SIZE (bench/make_book_text.sh, written at run
# time and never kept in the repository); KEYWORDS the first 500 terms of
# `termsift --top=500 5 candidates` on one copy of the books. With
# BENCH_INPUTS="books pages" the generated input of bench/run.sh is timed
# too, with the first 500 keywords of termsift's keyword list as there.
# Prints the medians, the ratios (leafcite to wc -w, each option to plain
# leafcite) and the peak memory of each command.
#
# Settings from the environment: BENCH_BUILD_DIR (default build/bench),
# BENCH_DIR (inputs, default BENCH_BUILD_DIR/data), BENCH_SIZE (default
# 256M), BENCH_RUNS (default 5, after one warm-up), BENCH_JOBS (default 2),
# BENCH_INPUTS (default books), INDEX_BENCH (default ../shared/index-bench
# beside the checkout).
#
# Needs cmake, a C++20 compiler, hyperfine, GNU time and awk; on Debian:
# apt-get install -y hyperfine time
set -eu

SCRIPT=bench/index_speed.sh
. "$(dirname "$0")/common.sh"
size=${BENCH_SIZE:-256M}
runs=${BENCH_RUNS:-5}
inputs=${BENCH_INPUTS:-books}
bench=${INDEX_BENCH:-$root/../shared/index-bench}
require_tools hyperfine

say "== building (Release) in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DTERMSIFT_BUILD_BENCH=ON -DTERMSIFT_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target termsift leafcite make_page_text >/dev/null
termsift=$build/termsift/termsift
leafcite=$build/leafcite/leafcite
mkdir -p "$data"

# Peak resident memory of a command in KB, by GNU time.
peak_kb() {
  /usr/bin/time -v -o "$data/time.log" "$@" >/dev/null 2>/dev/null || true
  awk -F': ' '/Maximum resident set size/ { print $2 }' "$data/time.log"
}

run_input() {
  case $1 in
    books)
      [ -d "$bench/books" ] || fail "no index bench at $bench (set INDEX_BENCH)"
      file=$data/books-$size.txt
      keywords=$data/books.keywords
      if [ ! -f "$file" ]; then
        say "== writing $file"
        sh "$root/bench/make_book_text.sh" "$bench" "$size" > "$file.part"
        mv "$file.part" "$file"
      fi
      one=$data/books-once.txt
      for book in "$bench"/books/*/body.txt.gz; do gzip -dc "$book"; done > "$one"
      "$termsift" --top=500 5 candidates "$one" | sed '/^#/d; /^$/d' > "$keywords"
      ;;
    pages)
      file=$data/pages-$size.txt
      keywords=$data/pages.keywords
      if [ ! -f "$file" ]; then
        say "== writing $file"
        "$build/bench/make_page_text" "$size" > "$file.part"
        mv "$file.part" "$file"
      fi
      "$termsift" 5 keywords_only "$file" | sed '1,2d; /^$/d' | head -n 500 > "$keywords"
      ;;
    *) fail "unknown input in BENCH_INPUTS: $1" ;;
  esac
  name=$(basename "$file" .txt)
  say ""
  say "== $file: $(wc -c < "$file" | tr -d ' ') bytes, $(tr -cd '\f' < "$file" | wc -c | tr -d ' ') pages," \
    "$(wc -l < "$keywords" | tr -d ' ') keyword lines"
  q=\'
  hyperfine --warmup 1 --runs "$runs" --style basic --export-csv "$data/$name-index.csv" \
    -n "wc -w" "LC_ALL=C wc -w $q$file$q > /dev/null" \
    -n "leafcite" "$q$leafcite$q $q$file$q $q$keywords$q > /dev/null" \
    -n "leafcite --index" "$q$leafcite$q --index $q$file$q $q$keywords$q > /dev/null 2>&1" \
    -n "leafcite --terms-only" "$q$leafcite$q --terms-only $q$file$q $q$keywords$q > /dev/null" \
    -n "leafcite --subentries" "$q$leafcite$q --subentries $q$file$q $q$keywords$q > /dev/null"
  rss_plain=$(peak_kb "$leafcite" "$file" "$keywords")
  rss_index=$(peak_kb "$leafcite" --index "$file" "$keywords")
  rss_terms=$(peak_kb "$leafcite" --terms-only "$file" "$keywords")
  rss_subs=$(peak_kb "$leafcite" --subentries "$file" "$keywords")
  awk -F, -v name="$name" -v p="$rss_plain" -v i="$rss_index" -v t="$rss_terms" -v s="$rss_subs" '
    NR > 1 { median[$1] = $4; order[++n] = $1 }
    END {
      rss["leafcite"] = p; rss["leafcite --index"] = i
      rss["leafcite --terms-only"] = t; rss["leafcite --subentries"] = s
      printf "%s\n  %-24s %9s %9s %13s %12s\n", name, "command", "median s", "x wc -w",
        "x leafcite", "peak KB"
      for (k = 1; k <= n; k++) {
        c = order[k]
        printf "  %-24s %9.3f %9.2f %13s %12s\n", c, median[c], median[c] / median["wc -w"],
          c == "wc -w" ? "" : sprintf("%.2f", median[c] / median["leafcite"]),
          c in rss ? rss[c] : ""
      }
      printf "  targets: leafcite <= 1.0 x wc -w; --index <= 1.5 x leafcite and below 100 MB\n"
    }' "$data/$name-index.csv"
}

for input in $inputs; do run_input "$input"; done
