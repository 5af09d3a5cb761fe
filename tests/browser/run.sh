#!/bin/sh
# Runs the review page's browser test (review_page_test.py) with a Python 3
# that has Selenium: the first of python3 on PATH and Debian's own
# /usr/bin/python3 that can import it. Exit status 77 (skipped) when there
# is none, or no chromium or chromedriver on PATH; with
# TERMSIFT_BROWSER_TEST=required in the environment (scripts/test.sh and
# .ci/run, which install them) a missing tool fails the test instead.
set -eu
here=$(dirname "$0")
missing() {
  if [ "${TERMSIFT_BROWSER_TEST:-}" = required ]; then
    echo "failed: $1 (TERMSIFT_BROWSER_TEST=required)" >&2
    exit 1
  fi
  echo "skipped: $1" >&2
  exit 77
}
for python in python3 /usr/bin/python3; do
  if command -v "$python" >/dev/null 2>&1 && "$python" -c 'import selenium' 2>/dev/null; then
    if ! command -v chromium >/dev/null 2>&1 || ! command -v chromedriver >/dev/null 2>&1; then
      missing "chromium and chromedriver are needed on PATH"
    fi
    exec "$python" "$here/review_page_test.py" "$@"
  fi
done
missing "python3-selenium is not installed"
