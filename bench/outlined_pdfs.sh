#!/bin/sh
# The index bench's books as PDFs cut to their body pages with their
# outline kept:
#
#   bench/outlined_pdfs.sh DIR       writes DIR/NAME.pdf for every book
#
# The bench's own get_pdfs.sh cuts with `qpdf --empty --pages`, which makes
# a new document of the pages alone: the page text is the book's, but the
# outline (the bookmarks) is gone. Cut with the book itself as the primary
# input (`qpdf BOOK --pages . 1-N -- OUT`), the document keeps its catalog
# and so its outline; the page text is the same, which this script checks
# against body.txt.gz byte for byte, as get_pdfs.sh does. The outline still
# lists the sections that were cut away (the indexes themselves): their
# items point to no page of the cut document.
#
# Each Debian package is fetched with `apt-get download` into a temporary
# directory. INDEX_BENCH (default ../shared/index-bench beside the
# checkout) gives the page counts. Needs apt-get, dpkg-deb, qpdf and
# pdftotext (Debian: qpdf, poppler-utils).
set -eu

SCRIPT=bench/outlined_pdfs.sh
. "$(dirname "$0")/common.sh"
bench=${INDEX_BENCH:-$root/../shared/index-bench}
[ $# -eq 1 ] || fail "usage: bench/outlined_pdfs.sh DIR"
require_tools qpdf pdftotext dpkg-deb apt-get
[ -d "$bench/books" ] || fail "no index bench at $bench (set INDEX_BENCH)"
mkdir -p "$1"
out=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name, Debian package, path of the PDF inside the package (as get_pdfs.sh)
books="R-admin r-doc-pdf usr/share/doc/r-doc-pdf/manual/R-admin.pdf
R-data r-doc-pdf usr/share/doc/r-doc-pdf/manual/R-data.pdf
R-exts r-doc-pdf usr/share/doc/r-doc-pdf/manual/R-exts.pdf
R-lang r-doc-pdf usr/share/doc/r-doc-pdf/manual/R-lang.pdf
asymptote asymptote-doc usr/share/doc/asymptote/asymptote.pdf
learning lilypond-doc-pdf usr/share/doc/lilypond/html/Documentation/learning.pdf
genealogytree texlive-pictures-doc usr/share/doc/texlive-doc/latex/genealogytree/genealogytree.pdf"

cd "$work"
for package in $(echo "$books" | awk '{print $2}' | sort -u); do
  apt-get download "$package" >/dev/null 2>&1 || fail "cannot download $package"
  dpkg-deb -x "$package"_*.deb x
  rm -f "$package"_*.deb
done

echo "$books" > list
status=0
while read -r name package path; do
  pages=$(gzip -dc "$bench/books/$name/body.txt.gz" | tr -cd '\f' | wc -c | tr -d ' ')
  # qpdf exits with 3 on warnings, having written the file.
  qpdf "x/$path" --pages . "1-$pages" -- "$out/$name.pdf" 2>/dev/null || [ -s "$out/$name.pdf" ] ||
    fail "qpdf could not cut $name"
  pdftotext "$out/$name.pdf" "$work/$name.txt" 2>/dev/null
  if gzip -dc "$bench/books/$name/body.txt.gz" | cmp -s - "$work/$name.txt"; then
    say "$name: $pages pages, page text as body.txt.gz, outline kept"
  else
    say "$name: $pages pages, but its page text differs from body.txt.gz" >&2
    status=1
  fi
done < list
exit $status
