#!/bin/sh
# Builds everything (Release) and runs every test: unit tests, command-line
# tests and the end-to-end test on a real PDF. Installs what the machine
# lacks first.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh poppler-utils groff-base
cmake --workflow --preset default
