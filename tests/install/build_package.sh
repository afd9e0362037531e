#!/bin/sh
# Builds the Debian package from the build tree and unpacks it into a scratch
# root, for the package tests. Usage: build_package.sh CPACK BUILD_DIR OUT_DIR
set -eu
cpack=$1
build=$2
out=$3
rm -rf -- "$out"
mkdir -p -- "$out"
if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
  cat -- "$out/cpack.log" >&2
  exit 1
fi
rm -rf -- "$out/_CPack_Packages"
set -- "$out"/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "build_package.sh: no single package in $out" >&2; exit 1; }
dpkg-deb -x "$1" "$out/root"
