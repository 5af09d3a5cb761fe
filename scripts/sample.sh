#!/bin/sh
# Builds both programs (Release) and runs the whole pipeline on the bundled
# test handbook, a 13-page PDF with page labels, an outline and headings in
# fonts of their own, which tests/pdf/make_test_pdf writes: termsift's
# ranked candidates, leafcite's review page of them, and the index made from
# them. Everything goes to build/default/sample/; the last line says where
# the review page is.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target termsift leafcite make_test_pdf >/dev/null
bin=build/default
out=$bin/sample
mkdir -p "$out"
$bin/tests/pdf/make_test_pdf --typography "$out/handbook.pdf" "$out/handbook.data"
echo "--- candidates (termsift) ---"
$bin/termsift/termsift 5 candidates "$out/handbook.pdf" | tee "$out/keywords.txt"
$bin/leafcite/leafcite --index --format=html "$out/handbook.pdf" "$out/keywords.txt" \
  > "$out/review.html"
echo "--- index (leafcite) ---"
$bin/leafcite/leafcite --index "$out/handbook.pdf" "$out/keywords.txt"
echo "--- review page: file://$(cd "$out" && pwd)/review.html"
