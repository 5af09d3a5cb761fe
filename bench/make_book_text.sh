#!/bin/sh
# Writes page text made of real books: the body text of every book of the
# index bench (books/*/body.txt.gz, in name order) one after the other, the
# whole sequence repeated until it is SIZE bytes long (suffix K, M or G),
# cut there. The same bytes for the same bench on every machine.
#
#   bench/make_book_text.sh INDEX_BENCH SIZE > FILE
set -eu

[ $# -eq 2 ] || { echo "usage: bench/make_book_text.sh INDEX_BENCH SIZE > FILE" >&2; exit 1; }
bench=$1
case $2 in
  *[Kk]) size=$(( ${2%?} * 1024 )) ;;
  *[Mm]) size=$(( ${2%?} * 1024 * 1024 )) ;;
  *[Gg]) size=$(( ${2%?} * 1024 * 1024 * 1024 )) ;;
  *) size=$(( $2 )) ;;
esac
[ "$size" -gt 0 ] || { echo "bench/make_book_text.sh: bad size: $2" >&2; exit 1; }

one=$(mktemp)
trap 'rm -f "$one"' EXIT INT TERM
found=0
for book in "$bench"/books/*/body.txt.gz; do
  [ -f "$book" ] || continue
  gzip -dc "$book" >> "$one"
  found=1
done
[ "$found" -eq 1 ] || { echo "bench/make_book_text.sh: no books/*/body.txt.gz in $bench" >&2; exit 1; }

# Enough copies, then exactly SIZE bytes; head closing the pipe early ends
# the loop.
copy_size=$(wc -c < "$one")
copies=$(( size / copy_size + 1 ))
i=0
while [ "$i" -lt "$copies" ]; do
  cat "$one"
  i=$((i + 1))
done | head -c "$size"
