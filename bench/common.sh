# Shared by the benchmark scripts: the project root and build directory,
# messages, and the check for the tools they need. Sourced with SCRIPT set
# to the script's name (for messages); sets root, build, data and jobs,
# and gives choose_book to pick the book of a benchmark.

cd "$(dirname "$0")/.."
root=$(pwd)
build=${BENCH_BUILD_DIR:-build/bench}
case $build in /*) ;; *) build=$root/$build ;; esac
data=${BENCH_DIR:-$build/data}
jobs=${BENCH_JOBS:-2}

say() { printf '%s\n' "$*"; }
fail() { say "$SCRIPT: $*" >&2; exit 1; }

# Stops with the Debian packages to install when a tool is missing: cmake,
# a C++ compiler, GNU time and awk always, and the commands named as
# arguments (each the name of its package too).
require_tools() {
  missing=""
  command -v cmake >/dev/null 2>&1 || missing="$missing cmake"
  command -v c++ >/dev/null 2>&1 || command -v g++ >/dev/null 2>&1 || missing="$missing g++"
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
  done
  /usr/bin/time -v true >/dev/null 2>&1 || missing="$missing time"
  command -v awk >/dev/null 2>&1 || missing="$missing mawk"
  if [ -n "$missing" ]; then
    fail "missing:$missing; install with: apt-get install -y$missing" \
      "(or: sh scripts/install-deps.sh$missing)"
  fi
}

# Sets book to the first argument when there is one, else to the manual
# NAME.pdf of Debian's texlive-pictures-doc package, fetched with
# `apt-get download` and unpacked with `dpkg-deb -x` into BENCH_BOOK_DIR
# (default ~/.cache/termsift-bench) when missing:
#   choose_book NAME "$@"
choose_book() {
  name=$1
  shift
  if [ $# -ge 1 ]; then
    book=$1
    [ -r "$book" ] || fail "cannot read $book"
    return
  fi
  book_dir=${BENCH_BOOK_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/termsift-bench}
  book=$book_dir/usr/share/doc/texlive-doc/latex/$name/$name.pdf
  [ -f "$book" ] && return
  say "== fetching texlive-pictures-doc into $book_dir"
  mkdir -p "$book_dir"
  (cd "$book_dir" && apt-get download texlive-pictures-doc >/dev/null) ||
    fail "apt-get download texlive-pictures-doc failed (apt-get update first?)"
  dpkg-deb -x "$book_dir"/texlive-pictures-doc_*.deb "$book_dir"
  rm -f "$book_dir"/texlive-pictures-doc_*.deb
}

# The awk program text that reads hyperfine's CSV rows of repeated rounds
# (command, wall time, ..., user time in the fifth field) into wall[c, i]
# and user[c, i], keeping the commands' first-seen order in order[] and
# count, and defines median(a, c) over command c's rounds.
awk_rounds='
  { if (!($1 in n)) order[++count] = $1; i = ++n[$1]; wall[$1, i] = $2; user[$1, i] = $5 }
  function median(a, name,    k, m, v, j, t) {
    m = n[name]
    for (k = 1; k <= m; k++) v[k] = a[name, k]
    for (k = 2; k <= m; k++) for (j = k; j > 1 && v[j - 1] > v[j]; j--) {
      t = v[j]; v[j] = v[j - 1]; v[j - 1] = t
    }
    return m % 2 ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
  }
'
