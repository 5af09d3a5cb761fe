#!/bin/sh
# Big inputs for termsift: exact counts past 2^32, and a page text of more
# than 4 GiB read from standard input.
#
#   bench/big_input.sh
#
# 1. Weighted counts past 2^32. An occurrence weighs as much as its page has
#    stop words, so a page with 65536 stop words and 65537 occurrences of a
#    word gives that word a weighted count of 65536 * 65537 > 2^32 on that
#    one page. The input (about 2 MB) is built so that counts that wrapped
#    at 32 bits would select other keywords: "alpha" must be selected with
#    window size 1 and "gamma" must not, and with wrapped counts it is the
#    other way round. termsift's frequency report for window sizes 1, 2 and
#    3 is compared byte for byte with the one that a plain awk version of
#    the selection (exact in double precision up to 2^53) computes for the
#    same text; the script also checks that the same awk version with
#    counts wrapped at 32 bits disagrees, so that the input does test what
#    it is meant to.
#
# 2. More than 4 GiB through standard input: make_page_text BIG_SIZE |
#    termsift 5 keywords_only -, with its wall time and peak memory (GNU
#    time), beside the same stream into `LC_ALL=C wc -w`, and termsift's
#    peak memory on a quarter of the size, to show how memory grows with
#    the input. Nothing big is written to disk.
#
# Settings from the environment: BENCH_BUILD_DIR (default build/bench),
# BENCH_DIR (small files, default BENCH_BUILD_DIR/data), BIG_SIZE (default
# 4200M), BENCH_JOBS (default 2), BIG_STEPS ("weights stream", the default,
# or either one alone).
#
# Needs cmake, a C++20 compiler, GNU time (/usr/bin/time -v) and awk; on
# Debian: apt-get install -y time
set -eu

SCRIPT=bench/big_input.sh
. "$(dirname "$0")/common.sh"
big_size=${BIG_SIZE:-4200M}
steps=${BIG_STEPS:-weights stream}

require_tools

say "== building (Release) in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DTERMSIFT_BUILD_BENCH=ON -DTERMSIFT_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target termsift make_page_text >/dev/null
termsift=$build/termsift/termsift
generator=$build/bench/make_page_text

mkdir -p "$data"
free_kb=$(df -Pk "$data" | awk 'NR == 2 { print $4 }')
[ "$free_kb" -gt 102400 ] || fail "less than 100 MB free in $data"

failures=0

# ---- 1. weighted counts past 2^32 --------------------------------------------

# The reference: the window selection of termsift for text made of plain
# lower-case words, written out as the frequency report. With wrap = 1
# every product and sum is taken modulo 2^32, as 32-bit counts would be.
reference_awk='
BEGIN {
  RS = "\f"
  split("the of and to in that is was for with", s, " ")
  for (i in s) stop[s[i]] = 1
  M = 4294967296
}
function wrapped(x) { return wrap ? x % M : x }
{
  p = NR - 1; counted = 0
  for (i = 1; i <= NF; i++) {
    w = $i
    if (length(w) < 2) continue
    if (w in stop) { w = "STOPWORD"; weight[p]++ }
    if (!((p, w) in c)) { words[p] = words[p] " " w }
    c[p, w]++; doc[w]++; counted = 1
  }
  pages = NR
  if (!counted) pages = NR - 1
}
END {
  for (p = 0; p < pages; p++) {
    n = split(words[p], list, " ")
    for (k = 1; k <= n; k++) {
      w = list[k]; dw[w] = wrapped(dw[w] + wrapped(weight[p] * c[p, w]))
    }
  }
  if (report_weights) {
    for (w in dw) printf "  weighted count of %s over the document: %.0f\n", w, dw[w] > "/dev/stderr"
  }
  for (i = 0; i + window <= pages; i++) {
    split("", ww)
    for (p = i; p < i + window; p++) {
      n = split(words[p], list, " ")
      for (k = 1; k <= n; k++) {
        w = list[k]; ww[w] = wrapped(ww[w] + wrapped(weight[p] * c[p, w]))
      }
    }
    for (w in ww) if (doc[w] > 2 && 20 * ww[w] > 13 * dw[w]) selected[w] = 1
  }
  for (w in selected) print doc[w], w
}'

# The frequency report from "count word" lines.
frequency_awk='
BEGIN { print "#frequency (keyword frequency)" }
$1 != last { if (NR > 1) printf "\n"; printf "%s ", $1; last = $1 }
{ printf "%s ", $2 }
END { if (NR > 0) printf "\n"; printf "\n" }'

expected_report() {  # window wrap
  printf '#arguments - input file: %s - window size: %s\n' "$weights_file" "$1"
  awk -v window="$1" -v wrap="$2" -v report_weights=0 "$reference_awk" "$weights_file" |
    LC_ALL=C sort -k1,1nr -k2,2 | awk "$frequency_awk"
}

if echo " $steps " | grep -q ' weights '; then
  weights_file=$data/weights-past-2-32.txt
  # words(list, count): `count` words cycling through `list`, twelve to a
  # line. Each page ends with a formfeed.
  awk '
  function words(list, count,   w, m, i) {
    m = split(list, w, " ")
    for (i = 0; i < count; i++) printf "%s%s", w[i % m + 1], (i % 12 == 11) ? "\n" : " "
    printf "\n"
  }
  BEGIN {
    # Page 0, weight 65536: alpha 65537 times (65536 * 65537 = 2^32 + 65536),
    # gamma 45776 times (just under 3 * 10^9).
    words("the of and to in that is was for with", 65536)
    words("alpha", 65537); words("gamma", 45776); printf "\f"
    # Page 1, weight 65536: alpha once, gamma 65537 times.
    words("the and of to", 65536)
    words("alpha", 1); words("gamma", 65537); printf "\f"
    # Page 2, weight 3: delta 3 times.
    words("the of and delta delta delta", 6); printf "\f"
  }' > "$weights_file"

  say ""
  say "== 1. weighted counts past 2^32 ($weights_file, $(wc -c < "$weights_file") bytes, 3 pages)"
  say "  (2^32 = 4294967296)"
  awk -v window=1 -v wrap=0 -v report_weights=1 "$reference_awk" "$weights_file" 2>&1 >/dev/null |
    LC_ALL=C sort
  differs=0
  for window in 1 2 3; do
    expected_report "$window" 0 > "$data/weights-expected-$window.txt"
    expected_report "$window" 1 > "$data/weights-wrapped-$window.txt"
    "$termsift" "$window" frequency "$weights_file" > "$data/weights-actual-$window.txt"
    if cmp -s "$data/weights-expected-$window.txt" "$data/weights-actual-$window.txt"; then
      verdict="same as the exact reference"
    else
      verdict="DIFFERS from the exact reference"
      failures=$((failures + 1))
    fi
    cmp -s "$data/weights-expected-$window.txt" "$data/weights-wrapped-$window.txt" ||
      differs=$((differs + 1))
    say "  window $window: termsift $verdict:"
    sed -n '3,$p' "$data/weights-actual-$window.txt" | sed '/^$/d; s/^/    /'
    say "    (with counts wrapped at 32 bits:" \
      "$(sed -n '3,$p' "$data/weights-wrapped-$window.txt" | sed '/^$/d' | tr '\n' '|'))"
  done
  if [ "$differs" -eq 0 ]; then
    say "  the input does not tell exact counts from wrapped ones: the check proves nothing"
    failures=$((failures + 1))
  else
    say "  wrapped counts would change the selection for $differs of 3 window sizes"
  fi
fi

# ---- 2. more than 4 GiB through standard input -------------------------------

# Wall time, CPU time (user and system) and peak memory from a GNU time -v
# log. The wall time of a stream includes waiting for the generator.
time_figures() {
  awk -F': ' '
    /Elapsed \(wall clock\)/ {
      n = split($2, t, ":"); s = 0
      for (i = 1; i <= n; i++) s = s * 60 + t[i]
      wall = s
    }
    /User time \(seconds\)/ { cpu += $2 }
    /System time \(seconds\)/ { cpu += $2 }
    /Maximum resident set size/ { rss = $2 }
    END { printf "%.1f s wall, %.1f s CPU, peak RSS %d KB", wall, cpu, rss }' "$1"
}

if echo " $steps " | grep -q ' stream '; then
  case $big_size in
    *[Mm]) quarter=$(( ${big_size%?} / 4 ))M ;;
    *[Gg]) quarter=$(( ${big_size%?} * 256 ))M ;;
    *) fail "BIG_SIZE must end in M or G: $big_size" ;;
  esac
  say ""
  say "== 2. $big_size of page text through standard input"
  say "  memory available: $(awk '/MemAvailable/ { print $2, $3 }' /proc/meminfo)"

  "$generator" "$big_size" | /usr/bin/time -v -o "$data/stream-wc.log" env LC_ALL=C wc -w \
    > "$data/stream-wc.out"
  # wc keeps up with the generator, so its wall time is the generator's pace.
  say "  make_page_text $big_size | LC_ALL=C wc -w:" \
    "$(tr -d ' ' < "$data/stream-wc.out") words; $(time_figures "$data/stream-wc.log")"

  for size in "$quarter" "$big_size"; do
    "$generator" "$size" | /usr/bin/time -v -o "$data/stream-$size.log" \
      "$termsift" 5 keywords_only - > "$data/stream-$size.out" 2> "$data/stream-$size.err" ||
      failures=$((failures + 1))
    keywords=$(sed -n '3,$p' "$data/stream-$size.out" | sed '/^$/d' | wc -l | tr -d ' ')
    [ "$keywords" -gt 0 ] || failures=$((failures + 1))
    say "  make_page_text $size | termsift 5 keywords_only -:" \
      "$keywords keywords; $(time_figures "$data/stream-$size.log")"
    rss_kb=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$data/stream-$size.log")
    say "    peak RSS against the input size: $(awk -v r="$rss_kb" -v s="${size%?}" \
      -v u="$size" 'BEGIN { m = (u ~ /[Gg]$/) ? 1048576 : 1024; printf "%.2f", r / (s * m) }')"
    say "    header: $(head -n 1 "$data/stream-$size.out")"
    if [ -s "$data/stream-$size.err" ]; then say "    stderr: $(cat "$data/stream-$size.err")"; fi
  done
fi

say ""
if [ "$failures" -gt 0 ]; then
  say "== $failures check(s) failed"
  exit 1
fi
say "== all checks passed"
