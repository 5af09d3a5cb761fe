#!/bin/sh
# Fits the candidates report's model on the index bench and writes its table:
#
#   bench/fit_ranking.sh [--lists DIR] [--drop NAME,...]
#
# Builds bench/term_features (Release, in BENCH_BUILD_DIR, default
# build/bench), writes the features of every book's page text, and of its
# PDF where BENCH_PDFS (default INDEX_BENCH/pdf, where the bench's
# get_pdfs.sh puts them) holds NAME.pdf, to BENCH_DIR/features (default
# build/bench/features), prints the
# leave-one-book-out figures of bench/fit_ranking.py against tf-idf,
# frequency and the peers, and regenerates termsift/candidates/
# term_model_table.cc from a model fitted on all the books. Extra arguments
# go to fit_ranking.py. INDEX_BENCH (default ../shared/index-bench beside
# the checkout) is the bench. Needs Debian's python3-sklearn.
set -eu

SCRIPT=bench/fit_ranking.sh
. "$(dirname "$0")/common.sh"
bench=${INDEX_BENCH:-$root/../shared/index-bench}
out=${BENCH_DIR:-$build}/features
pdfs=${BENCH_PDFS:-$bench/pdf}
require_tools python3
[ -f "$bench/score.py" ] || fail "no index bench at $bench (set INDEX_BENCH)"
/usr/bin/python3 -c 'import sklearn' 2>/dev/null ||
  fail "missing: python3-sklearn; install with: apt-get install -y python3-sklearn"

say "== building (Release) in $build" >&2
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTERMSIFT_BUILD_TESTS=OFF \
  -DTERMSIFT_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$jobs" --target term_features >/dev/null
mkdir -p "$out"
for dir in "$bench"/books/*/; do
  book=$(basename "$dir")
  gzip -dc "$dir/body.txt.gz" > "$out/$book.txt"
  "$build/bench/term_features" "$out/$book.txt" > "$out/$book.tsv"
  if [ -f "$pdfs/$book.pdf" ]; then
    "$build/bench/term_features" "$pdfs/$book.pdf" > "$out/$book.pdf.tsv"
  else
    rm -f "$out/$book.pdf.tsv"
    say "== no $pdfs/$book.pdf: $book from its page text only" >&2
  fi
done
/usr/bin/python3 "$root/bench/fit_ranking.py" "$bench" "$out" \
  --write "$root/termsift/candidates/term_model_table.cc" "$@"
