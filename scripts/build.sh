#!/usr/bin/env bash
# Configures and builds the project into BUILD_DIR (default: build), which
# also lays out the program directory BUILD_DIR/torvik.
# Usage: scripts/build.sh [--sanitize] [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
options=(-DTORVIK_BENCHMARKS=ON)
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build_dir=build-sanitize
  options=(-DTORVIK_SANITIZE=ON -DTORVIK_BENCHMARKS=OFF)
fi
build_dir=${BUILD_DIR:-$build_dir}

generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$build_dir/Makefile" ]; then generator=(-G Ninja); fi
cmake -S . -B "$build_dir" "${generator[@]}" "${options[@]}" "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
