#!/bin/sh
# How well the candidates report recalls real book indexes: termsift's
# `candidates` list against the plain tf-idf ranking and termsift's keyword
# list, on every book of the index bench, scored by its score.py.
#
#   bench/index_bench.sh
#
# For each book (books/NAME/body.txt.gz and gold.tsv under INDEX_BENCH) it
# writes the lists and prints, for each K (100, 500, 1000, 2000), a
# markdown table with one row per book and the averages over the books, and
# for each of score.py's metrics a column per list:
#
#   recall1       share of the one-word index headings that are listed
#   recall_head   share of index headings whose rarest word is listed, or
#                 that are listed as a whole term
#   precision     share of the listed lines that are a word of a heading, or
#                 a heading of several words
#   recall_multi  share of headings of several words listed as a term
#
# Lists are scored with --fold (plural forms count as one word). The
# candidates model was fitted on these same books, so these figures flatter
# it: the figures of a book from a model fitted without it are those of
# bench/fit_ranking.sh.
#
# for cand (termsift 5 candidates --top=2000), tfidf and freq (rank.py), ts5
# (termsift 5 keywords_only, as far as its list goes) and tfidf3: the tf-idf
# list cut to the words that occur three times or more, the only words that
# a list of terms may hold.
#
# Settings from the environment: INDEX_BENCH (default ../shared/index-bench
# beside the checkout), BENCH_BUILD_DIR (default build/bench), BENCH_DIR
# (lists and bodies, default BENCH_BUILD_DIR/index), BENCH_JOBS (default 2).
#
# Needs cmake, a C++20 compiler, awk and Python 3 (for the bench's own
# scripts).
set -eu

SCRIPT=bench/index_bench.sh
. "$(dirname "$0")/common.sh"
bench=${INDEX_BENCH:-$root/../shared/index-bench}
out=${BENCH_DIR:-$build/index}
require_tools python3
[ -f "$bench/score.py" ] || fail "no index bench at $bench (set INDEX_BENCH)"

say "== building (Release) in $build" >&2
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTERMSIFT_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target termsift >/dev/null
termsift=$build/termsift/termsift
mkdir -p "$out"

# score LIST BOOKDIR BODY: "k recall1 recall_head precision recall_multi" for each K.
score() {
  python3 "$bench/score.py" "$2/gold.tsv" "$1" --body "$3" --fold --k 100 500 1000 2000 |
    awk -F'\t' 'NR > 1 { print $1, $3, $4, $5, $7 }'
}

rows=$out/rows.txt
: > "$rows"
for dir in "$bench"/books/*/; do
  book=$(basename "$dir")
  body=$out/$book.txt
  gzip -dc "$dir/body.txt.gz" > "$body"
  "$termsift" --top=2000 5 candidates "$body" > "$out/$book.cand"
  "$termsift" 5 keywords_only "$body" > "$out/$book.ts5"
  python3 "$bench/rank.py" tfidf "$body" > "$out/$book.tfidf"
  python3 "$bench/rank.py" freq "$body" > "$out/$book.freq"
  # tf-idf over the words that occur three times or more.
  python3 -c '
import sys, collections
sys.path.insert(0, sys.argv[1])
from score import read_body, words_of
counts = collections.Counter(words_of(read_body(sys.argv[2])))
for line in open(sys.argv[3], encoding="utf-8", errors="surrogateescape"):
    if counts[line.rstrip("\n")] >= 3:
        sys.stdout.write(line)
' "$bench" "$body" "$out/$book.tfidf" > "$out/$book.tfidf3"
  for m in cand tfidf tfidf3 freq ts5; do
    score "$out/$book.$m" "$dir" "$body" | sed "s/^/$book $m /" >> "$rows"
  done
done

# For each K a table: one row per book and the averages; for each metric a
# column per list.
awk -v methods="cand tfidf tfidf3 freq ts5" -v metrics="recall1 recall_head precision recall_multi" '
  BEGIN { nm = split(methods, m, " "); nx = split(metrics, x, " ") }
  { for (j = 1; j <= nx; j++) v[$1, $3, $2, j] = $(3 + j)
    if (!($1 in seen)) { seen[$1] = 1; books[++nb] = $1 }
    if (!($3 in ks)) { ks[$3] = 1; klist[++nk] = $3 } }
  END {
    for (k = 1; k <= nk; k++) {
      K = klist[k]
      printf "\nK = %s\n\n", K
      head = "| book |"; rule = "|---|"
      for (j = 1; j <= nx; j++)
        for (i = 1; i <= nm; i++) { head = head " " x[j] " " m[i] " |"; rule = rule "---|" }
      print head; print rule
      for (b = 1; b <= nb; b++) {
        line = "| " books[b] " |"
        for (j = 1; j <= nx; j++)
          for (i = 1; i <= nm; i++) {
            val = v[books[b], K, m[i], j]; line = line " " val " |"; sum[K, j, i] += val }
        print line
      }
      line = "| **average** |"
      for (j = 1; j <= nx; j++)
        for (i = 1; i <= nm; i++) line = line sprintf(" **%.3f** |", sum[K, j, i] / nb)
      print line
    }
  }' "$rows"
