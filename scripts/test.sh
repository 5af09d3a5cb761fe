#!/bin/sh
# Builds everything (Release) and runs every test: unit tests, command-line
# tests and the tests on real PDFs (read directly, and through pdftotext for
# comparison; qpdf encrypts one; the idx output read by makeindex). Installs
# what the machine lacks first.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh poppler-utils qpdf groff-base texlive-binaries
cmake --workflow --preset default
