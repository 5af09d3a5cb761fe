#!/bin/sh
# Checks the manual pages: groff must format each of them with every warning
# turned on and say nothing. Any output, or a failure of groff itself, fails
# the check.
set -u
cd "$(dirname "$0")"

if ! command -v groff >/dev/null 2>&1; then
  echo "man/check.sh: groff is missing (Debian package groff-base)" >&2
  exit 1
fi

status=0
for page in *.1; do
  if warnings=$(LC_ALL=C groff -man -ww -z "$page" 2>&1) && [ -z "$warnings" ]; then
    continue
  fi
  [ -n "$warnings" ] && printf '%s\n' "$warnings" >&2
  echo "man/check.sh: $page is not clean" >&2
  status=1
done
[ "$status" -eq 0 ] && echo "man/check.sh: manual pages clean"
exit "$status"
