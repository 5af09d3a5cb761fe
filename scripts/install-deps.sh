#!/bin/sh
# Installs, on a Debian machine, the packages that building and testing need
# and that the machine lacks: a C++20 compiler, CMake, pkg-config, GoogleTest,
# utf8proc and poppler's C++ interface (for reading PDF files), plus any
# further packages named as arguments (for example poppler-utils).
# Packages already present are left alone; nothing is installed when all are.
set -eu

wanted="g++ cmake make pkg-config libgtest-dev libutf8proc-dev libpoppler-cpp-dev $*"
missing=""
for package in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  as_root="sudo"
else
  echo "install-deps: please install as root:$missing" >&2
  exit 1
fi
echo "install-deps: installing$missing" >&2
# What apt-get prints goes to standard error, so that a caller's standard
# output holds only its own results.
$as_root apt-get update -q >&2
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -q $missing >&2
