#!/bin/sh
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on), runs each target once over its regression
# inputs, then fuzzes each for SECONDS seconds (default 60), starting from a
# copy of its seed corpus in a temporary directory.
#
#   sh fuzz/run.sh [SECONDS]
#
# The build directory is build/fuzz, or $FUZZ_BUILD_DIR. Exits 1 when any
# target crashes, hangs, runs out of memory or finds a broken invariant; the
# input that did it is copied to <build dir>/artifacts/<target>/.
set -eu

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
targets="fuzz_termsift fuzz_termsift_unicode fuzz_candidates fuzz_candidates_reading fuzz_leafcite fuzz_leafcite_index fuzz_leafcite_entries fuzz_locators fuzz_page_labels fuzz_pdf_input fuzz_typography fuzz_review_page"

sh "$root/scripts/install-deps.sh" clang libclang-rt-14-dev

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DTERMSIFT_BUILD_FUZZ=ON \
  -DTERMSIFT_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j2 --target $targets >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

dict_of() {
  case "$1" in
    fuzz_termsift | fuzz_termsift_unicode) echo "$root/fuzz/dict/termsift.dict" ;;
    fuzz_candidates | fuzz_candidates_reading) echo "$root/fuzz/dict/candidates.dict" ;;
    fuzz_leafcite | fuzz_leafcite_index | fuzz_leafcite_entries) echo "$root/fuzz/dict/leafcite.dict" ;;
    fuzz_locators) ;;
    fuzz_page_labels) echo "$root/fuzz/dict/page_labels.dict" ;;
    fuzz_pdf_input) echo "$root/fuzz/dict/pdf_input.dict" ;;
    fuzz_typography) echo "$root/fuzz/dict/typography.dict" ;;
    fuzz_review_page) echo "$root/fuzz/dict/review_page.dict" ;;
  esac
}

# Keeps the reproducers of a failed target and says where they are.
keep_artifacts() {
  target=$1
  mkdir -p "$build/artifacts/$target"
  for file in "$work/$target/artifacts/"*; do
    [ -f "$file" ] && cp "$file" "$build/artifacts/$target/"
  done
  echo "$target: reproducers in $build/artifacts/$target/" >&2
}

# Two frames of the stack of every allocation and free, not the whole
# stack: collecting it is a large share of each run of the targets that
# allocate much (poppler, the index checks). A fault is still reported where
# it happens, and a leak is still found (with no frame at all the leak
# check reports nothing); running the target again on the reproducer
# without this setting gives the whole stacks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=2}"

failed=0
for target in $targets; do
  binary="$build/fuzz/$target"
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"

  regressions="$root/fuzz/regressions/$target"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    if ! "$binary" -rss_limit_mb=2048 -timeout=10 "$regressions"/* >"$work/$target/regressions.log" 2>&1; then
      tail -n 40 "$work/$target/regressions.log" >&2
      echo "$target: FAILED on a regression input" >&2
      failed=1
      continue
    fi
    echo "$target: $(ls -A "$regressions" | wc -l) regression inputs pass"
  fi

  cp "$root/fuzz/corpus/$target/"* "$work/$target/corpus/"
  dict=$(dict_of "$target")
  # The locators' inputs are a few bytes of pages: a third of the time
  # covers them, and keeps the whole run short.
  time=$seconds
  [ "$target" = fuzz_locators ] && time=$(( seconds / 3 > 0 ? seconds / 3 : 1 ))
  if "$binary" -max_total_time="$time" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
       ${dict:+-dict="$dict"} -print_final_stats=1 \
       -artifact_prefix="$work/$target/artifacts/" "$work/$target/corpus" \
       >"$work/$target/fuzz.log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target/fuzz.log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$target/fuzz.log")
    echo "$target: ${runs:-?} runs in ${time} s (${rate:-?} a second) without a fault"
  else
    tail -n 40 "$work/$target/fuzz.log" >&2
    echo "$target: FAILED" >&2
    keep_artifacts "$target"
    failed=1
  fi
done

exit "$failed"
