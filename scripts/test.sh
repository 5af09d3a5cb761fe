#!/bin/sh
# Builds everything (Release) and runs every test: unit tests, command-line
# tests and the end-to-end tests on a real PDF (its idx output read by
# makeindex). Installs what the machine lacks first.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh poppler-utils groff-base texlive-binaries
cmake --workflow --preset default
