#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian package of the
# workbench in BUILD_DIR (default: build), torvik_VERSION_ARCH.deb, with
# CPack; its run-time dependencies come from dpkg-shlibdeps. Install it with
#   sudo apt install ./build/torvik_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh
build_dir=${BUILD_DIR:-build}
rm -f "$build_dir"/torvik_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
ls "$build_dir"/torvik_*.deb
