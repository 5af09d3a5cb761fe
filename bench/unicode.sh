#!/bin/sh
# The Unicode word rules against the byte rules, on the same inputs:
#
#   bench/unicode.sh
#
# 1. The page text of run.sh (BENCH_SIZE, default 256M, all ASCII):
#    termsift 5 keywords_only and leafcite with its first 500 keywords,
#    each without and with --unicode.
# 2. A Greek and German page text of UNICODE_SIZE (default 64M) from
#    make_greek_german_text: the same four commands.
#
# Prints the medians (hyperfine, BENCH_RUNS runs after one warm-up) and the
# ratio of --unicode to the byte rules for each program and input.
set -eu

SCRIPT=bench/unicode.sh
. "$(dirname "$0")/common.sh"
size=${BENCH_SIZE:-256M}
unicode_size=${UNICODE_SIZE:-64M}
runs=${BENCH_RUNS:-5}

require_tools hyperfine

say "== building (Release) in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DTERMSIFT_BUILD_BENCH=ON -DTERMSIFT_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" \
  --target termsift leafcite make_page_text make_greek_german_text >/dev/null
termsift=$build/termsift/termsift
leafcite=$build/leafcite/leafcite
mkdir -p "$data"

ascii=$data/pages-$size.txt
[ -s "$ascii" ] || "$build/bench/make_page_text" "$size" > "$ascii"
mixed=$data/greek-german-$unicode_size.txt
[ -s "$mixed" ] || "$build/bench/make_greek_german_text" "$unicode_size" > "$mixed"

measure() {  # name file
  name=$1
  file=$2
  keywords=$data/$name.keywords
  "$termsift" --unicode 5 keywords_only "$file" | sed -n '3,502p' | sed '/^$/d' > "$keywords"
  hyperfine -N -w 1 -r "$runs" --export-csv "$data/$name-unicode.csv" \
    -n "termsift" "$termsift 5 keywords_only $file" \
    -n "termsift --unicode" "$termsift --unicode 5 keywords_only $file" \
    -n "leafcite" "$leafcite $file $keywords" \
    -n "leafcite --unicode" "$leafcite --unicode $file $keywords" >/dev/null
  awk -F, -v name="$name" '
    NR > 1 { median[$1] = $4 }
    END {
      printf "%s\n", name
      printf "  termsift: %.3f s, --unicode %.3f s: %.2f x\n", median["termsift"],
        median["termsift --unicode"], median["termsift --unicode"] / median["termsift"]
      printf "  leafcite: %.3f s, --unicode %.3f s: %.2f x\n", median["leafcite"],
        median["leafcite --unicode"], median["leafcite --unicode"] / median["leafcite"]
    }' "$data/$name-unicode.csv"
}

measure "pages-$size" "$ascii"
measure "greek-german-$unicode_size" "$mixed"
