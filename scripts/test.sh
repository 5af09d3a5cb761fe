#!/bin/sh
# Builds everything (Release) and runs every test: unit tests, command-line
# tests and the tests on real PDFs (read directly, and through pdftotext for
# comparison; qpdf encrypts one; the idx output read by makeindex; the review
# page in chromium, headless, through python3-selenium). Installs
# what the machine lacks first.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh poppler-utils qpdf groff-base texlive-binaries chromium chromium-driver python3-selenium
# The browser test's tools are installed now: it runs, never skips.
TERMSIFT_BROWSER_TEST=required cmake --workflow --preset default
