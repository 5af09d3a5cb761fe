#!/bin/sh
# The review page of leafcite --format=html on a real book: its size, the
# time to write it beside the time of the index of the same input, and how
# it opens and scrolls in Debian's chromium, headless:
#
#   bench/review_page.sh [BOOK.pdf]
#
#   termsift 5 candidates BOOK                      the 1,000 candidates (and 5,000)
#   leafcite --index BOOK KEYWORDS                  the index
#   leafcite --index --format=html BOOK KEYWORDS    the review page
#
# both leafcite commands timed by hyperfine in rounds in which they take
# turns; then bench/review_page_load.py opens the pages of the 1,000 and the
# 5,000 candidates: load to interactive, the time from a scroll by one screen
# to the next frame over the whole page, and from a key (j, x) to the next
# frame.
#
# Without an argument the book is pgfplots.pdf (573 pages) from Debian's
# texlive-pictures-doc package, fetched with `apt-get download` and
# unpacked with `dpkg-deb -x` into BENCH_BOOK_DIR (default
# ~/.cache/termsift-bench), outside the repository. Settings, all optional,
# from the environment:
#
#   BENCH_BUILD_DIR  build directory (default build/bench)
#   BENCH_BOOK_DIR   where the package is unpacked
#   BENCH_RUNS       rounds of timed runs (default 10, after one warm-up round)
#   BENCH_JOBS       parallel build jobs (default 2)
#
# Needs cmake and a C++20 compiler, hyperfine, GNU time, awk, chromium,
# chromedriver and python3-selenium; on Debian: apt-get install -y hyperfine
# time chromium chromium-driver python3-selenium
set -eu

SCRIPT=bench/review_page.sh
. "$(dirname "$0")/common.sh"
runs=${BENCH_RUNS:-10}

require_tools hyperfine chromium chromedriver

python=""
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null 2>&1 && "$candidate" -c 'import selenium' 2>/dev/null; then
    python=$candidate
    break
  fi
done
[ -n "$python" ] || fail "missing: python3-selenium; install with: apt-get install -y python3-selenium"

choose_book pgfplots "$@"

say "== building (Release) in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTERMSIFT_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target termsift leafcite >/dev/null
termsift=$build/termsift/termsift
leafcite=$build/leafcite/leafcite

mkdir -p "$data"
"$termsift" 5 candidates "$book" > "$data/review.keywords"
"$termsift" --top=5000 5 candidates "$book" > "$data/review-5000.keywords"
"$leafcite" --index --format=html "$book" "$data/review.keywords" > "$data/review.html"
"$leafcite" --index --format=html "$book" "$data/review-5000.keywords" > "$data/review-5000.html"

q=\'
set -- \
  -n "leafcite --index" "$q$leafcite$q --index $q$book$q $q$data/review.keywords$q > /dev/null" \
  -n "leafcite --index --format=html" \
  "$q$leafcite$q --index --format=html $q$book$q $q$data/review.keywords$q > /dev/null"
: > "$data/review-times.csv"
round=0
while [ "$round" -le "$runs" ]; do
  hyperfine --runs 1 --style none --export-csv "$data/review-round.csv" "$@" >/dev/null 2>&1
  [ "$round" -gt 0 ] && sed 1d "$data/review-round.csv" >> "$data/review-times.csv"
  round=$((round + 1))
done

peak_kb() {
  /usr/bin/time -v -o "$data/time.log" "$@" >/dev/null 2>/dev/null || true
  awk -F': ' '/Maximum resident set size/ { print $2 }' "$data/time.log"
}
rss_index=$(peak_kb "$leafcite" --index "$book" "$data/review.keywords")
rss_page=$(peak_kb "$leafcite" --index --format=html "$book" "$data/review.keywords")

say ""
say "== $book, medians of $runs rounds (every run in $data/review-times.csv)"
say "| command | median s | × --index | peak MB |"
say "|---|---|---|---|"
awk -F, -v rss_index="$rss_index" -v rss_page="$rss_page" '
  { times[$1] = times[$1] " " $2 }
  function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END {
    base = median(times["leafcite --index"])
    page = median(times["leafcite --index --format=html"])
    printf "| `leafcite --index` | %.3f | 1.00 | %.0f |\n", base, rss_index / 1024
    printf "| `leafcite --index --format=html` | %.3f | %.2f | %.0f |\n", page, page / base, rss_page / 1024
  }' "$data/review-times.csv"
say ""
say "== in chromium, headless"
"$python" "$root/bench/review_page_load.py" 5 "$data/review.html" "$data/review-5000.html"
