#!/bin/sh
# Speed and memory of termsift and leafcite on large page text, measured
# side by side with `LC_ALL=C wc -w` on the same file in one hyperfine run.
#
#   bench/run.sh
#
# Builds the Release programs and the input generator, writes two inputs
# (page text with pages of book length, and the same amount of text cut into
# very many short pages), times these commands on each, with every output
# sent to /dev/null:
#
#   LC_ALL=C wc -w FILE                     the reference
#   termsift 5 keywords_only FILE
#   termsift 5 all_reports FILE             reads the input twice
#   termsift W keywords_only FILE           W = half the page count
#   leafcite FILE KEYWORDS                  500 keywords of termsift's list
#   leafcite --index FILE KEYWORDS          the same with the index options
#
# and prints the medians, their ratios to wc, and the peak memory of the
# programs. Settings, all optional, from the environment:
#
#   BENCH_BUILD_DIR  build directory (default build/bench)
#   BENCH_DIR        inputs and results (default BENCH_BUILD_DIR/data);
#                    inputs are made again only when missing or older than
#                    the generator
#   BENCH_SIZE       size of each input, with suffix K, M or G (default 256M)
#   BENCH_INPUTS     which inputs: "pages", "short" or both (the default)
#   BENCH_RUNS       timed runs per command (default 5, after one warm-up)
#   BENCH_JOBS       parallel build jobs (default 2)
#
# Needs cmake and a C++20 compiler, hyperfine, GNU time (/usr/bin/time -v)
# and awk; on Debian: apt-get install -y hyperfine time
set -eu

SCRIPT=bench/run.sh
. "$(dirname "$0")/common.sh"
size=${BENCH_SIZE:-256M}
inputs=${BENCH_INPUTS:-pages short}
runs=${BENCH_RUNS:-5}

require_tools hyperfine

# ---- sizes -----------------------------------------------------------------

# The byte count of a size such as 256M.
bytes_of() {
  case $1 in
    *[Kk]) echo $(( ${1%?} * 1024 )) ;;
    *[Mm]) echo $(( ${1%?} * 1024 * 1024 )) ;;
    *[Gg]) echo $(( ${1%?} * 1024 * 1024 * 1024 )) ;;
    *) echo $(( $1 )) ;;
  esac
}
size_bytes=$(bytes_of "$size") || fail "bad BENCH_SIZE: $size"
[ "$size_bytes" -gt 0 ] || fail "bad BENCH_SIZE: $size"

# ---- build -----------------------------------------------------------------

say "== building (Release) in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DTERMSIFT_BUILD_BENCH=ON -DTERMSIFT_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target termsift leafcite make_page_text >/dev/null
termsift=$build/termsift/termsift
leafcite=$build/leafcite/leafcite
generator=$build/bench/make_page_text

# ---- inputs ----------------------------------------------------------------

mkdir -p "$data"
count=0
for input in $inputs; do count=$((count + 1)); done
free_kb=$(df -Pk "$data" | awk 'NR == 2 { print $4 }')
need_kb=$(( count * size_bytes / 1024 + 65536 ))
if [ "$free_kb" -lt "$need_kb" ]; then
  fail "not enough room in $data: $free_kb KB free, $need_kb KB needed"
fi

# Writes input $1 ("pages" or "short") unless it is there already.
make_input() {
  case $1 in
    pages) file=$data/pages-$size.txt; flags="" ;;
    short) file=$data/short-pages-$size.txt; flags="--short-pages" ;;
    *) fail "unknown input in BENCH_INPUTS: $1" ;;
  esac
  if [ ! -f "$file" ] || [ "$generator" -nt "$file" ] ||
     [ "$(wc -c < "$file")" -ne "$size_bytes" ]; then
    say "== writing $file"
    # shellcheck disable=SC2086
    "$generator" "$size" $flags > "$file.part"
    mv "$file.part" "$file"
  fi
}

# Peak resident memory of a command in KB, by GNU time.
peak_kb() {
  /usr/bin/time -v -o "$data/time.log" "$@" >/dev/null 2>/dev/null || true
  awk -F': ' '/Maximum resident set size/ { print $2 }' "$data/time.log"
}

# ---- one input -------------------------------------------------------------

summary=""
run_input() {
  make_input "$1"
  name=$(basename "$file" .txt)
  pages=$(tr -cd '\f' < "$file" | wc -c | tr -d ' ')
  keywords=$data/$name.keywords

  # The keyword list for leafcite: the first 500 keywords of termsift's
  # list (the most frequent ones), without the two header lines.
  "$termsift" 5 keywords_only "$file" 2>/dev/null | sed -n '3,$p' | sed '/^$/d' |
    head -n 500 > "$keywords"
  keyword_lines=$(wc -l < "$keywords" | tr -d ' ')

  # Half the page count, unless that exceeds the number of distinct words
  # (termsift then falls back to 2): halve it until termsift accepts it.
  window=$(( pages / 2 ))
  [ "$window" -ge 1 ] || window=1
  while [ "$window" -gt 5 ] &&
        "$termsift" "$window" keywords_only "$file" 2>&1 >/dev/null | grep -q warning; do
    window=$(( window / 2 ))
  done

  say ""
  say "== $file: $size_bytes bytes, $pages pages, window W = $window," \
    "$keyword_lines keywords for leafcite"
  q=\'
  hyperfine --warmup 1 --runs "$runs" --style basic \
    --export-json "$data/$name.json" --export-csv "$data/$name.csv" \
    -n "wc -w" "LC_ALL=C wc -w $q$file$q > /dev/null" \
    -n "termsift 5 keywords_only" "$q$termsift$q 5 keywords_only $q$file$q > /dev/null" \
    -n "termsift 5 all_reports" "$q$termsift$q 5 all_reports $q$file$q > /dev/null" \
    -n "termsift W keywords_only" "$q$termsift$q $window keywords_only $q$file$q > /dev/null" \
    -n "leafcite" "$q$leafcite$q $q$file$q $q$keywords$q > /dev/null" \
    -n "leafcite --index" "$q$leafcite$q --index $q$file$q $q$keywords$q > /dev/null 2>&1"

  rss_keywords=$(peak_kb "$termsift" 5 keywords_only "$file")
  rss_all=$(peak_kb "$termsift" 5 all_reports "$file")
  rss_window=$(peak_kb "$termsift" "$window" keywords_only "$file")
  rss_leafcite=$(peak_kb "$leafcite" "$file" "$keywords")
  rss_index=$(peak_kb "$leafcite" --index "$file" "$keywords")

  report=$(awk -F, -v name="$name" -v pages="$pages" -v window="$window" \
      -v input_kb=$((size_bytes / 1024)) -v rss_k="$rss_keywords" -v rss_a="$rss_all" \
      -v rss_w="$rss_window" -v rss_l="$rss_leafcite" -v rss_i="$rss_index" '
    function verdict(ok) { return ok ? "met" : "MISSED" }
    NR > 1 { median[$1] = $4; order[++n] = $1 }
    END {
      wc = median["wc -w"]
      limit["termsift 5 keywords_only"] = 1.0
      limit["termsift 5 all_reports"] = 2.0
      limit["leafcite"] = 1.0
      printf "%s (%d pages, W = %d)\n", name, pages, window
      printf "  %-26s %9s %8s   %s\n", "command", "median s", "x wc", "target"
      for (i = 1; i <= n; i++) {
        c = order[i]; r = median[c] / wc
        t = (c in limit) ? sprintf("<= %.2f x wc: %s", limit[c], verdict(r <= limit[c])) : ""
        printf "  %-26s %9.3f %8.2f   %s\n", c, median[c], r, t
      }
      r = median["termsift W keywords_only"] / median["termsift 5 keywords_only"]
      printf "  W = %d against W = 5: %.2f x (target <= 1.25: %s)\n", window, r, verdict(r <= 1.25)
      r = median["leafcite --index"] / median["leafcite"]
      printf "  leafcite --index against leafcite: %.2f x (target <= 1.5: %s)\n", r, verdict(r <= 1.5)
      printf "  peak RSS, KB (input %d KB):\n", input_kb
      printf "    termsift 5 keywords_only %8d   < input: %s\n", rss_k, verdict(rss_k < input_kb)
      printf "    termsift 5 all_reports   %8d   < input: %s\n", rss_a, verdict(rss_a < input_kb)
      printf "    termsift W keywords_only %8d   < input: %s\n", rss_w, verdict(rss_w < input_kb)
      printf "    leafcite                 %8d   < 65536: %s\n", rss_l, verdict(rss_l < 65536)
      printf "    leafcite --index         %8d\n", rss_i
    }' "$data/$name.csv")
  say ""
  say "$report"
  summary="$summary
$report"
}

for input in $inputs; do run_input "$input"; done

say ""
say "== summary (medians of $runs runs; hyperfine results in $data/*.json)"
say "$summary"
