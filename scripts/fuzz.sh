#!/usr/bin/env bash
# Runs the fuzz harnesses of tests/fuzz with clang's libFuzzer, under
# AddressSanitizer and UndefinedBehaviorSanitizer, for as long as asked.
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]
#
# SECONDS is each harness's time (60 unless given); the harnesses are
# model_file, data_file, nonlinear_table, history_entry, arguments and
# analysis (all unless named). The tree is build-fuzz/ (configured with
# clang++ and TORVIK_FUZZ); each harness searches from its seed corpus
# tests/fuzz/corpus/NAME/, keeping what it finds in build-fuzz/corpus/NAME/
# and an input that breaks something in build-fuzz/crashes/. An input that
# broke something belongs in the seed corpus, once mended: CI replays it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
all=(model_file data_file nonlinear_table history_entry arguments analysis)
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=("${all[@]}")

"$root/scripts/install-deps.sh"
compiler=$(command -v clang++-14 || command -v clang++)
tree=$root/build-fuzz
cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" -DTORVIK_FUZZ=ON \
  -DTORVIK_BENCHMARKS=OFF >/dev/null
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build "$tree" --parallel 3 --target "${targets[@]}"

mkdir -p "$tree/crashes"
status=0
for h in "${harnesses[@]}"; do
  work=$tree/corpus/$h
  mkdir -p "$work"
  echo "== $h: $seconds s"
  # New inputs go to the first folder; the seeds are only read.
  if ! ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$tree/tests/fuzz/fuzz_$h" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="$tree/crashes/$h-" -print_final_stats=1 \
    "$work" "$root/tests/fuzz/corpus/$h"; then
    echo "== $h: an input broke something: $tree/crashes/" >&2
    status=1
  fi
done
exit $status
