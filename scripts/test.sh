#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest, in
# BUILD_DIR as scripts/build.sh takes it (default: build, or build-sanitize).
# Usage: scripts/test.sh [--sanitize]   (AddressSanitizer + UndefinedBehaviorSanitizer)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
# The tests need no benchmarks; scripts/build.sh builds them again.
scripts/build.sh "$@" -DTORVIK_BENCHMARKS=OFF
build_dir=build
if [ "${1:-}" = "--sanitize" ]; then build_dir=build-sanitize; fi
build_dir=${BUILD_DIR:-$build_dir}
export QT_QPA_PLATFORM=offscreen
# Leaks are checked in every test (and in the programs the tests start); the
# few bytes a system library loses for good are named in scripts/lsan.supp.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
# The tally of the suppressions used stays out of the error streams that
# the tests read.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 300
