#!/usr/bin/env bash
# The batch run of Start (matlab-s.exe --batch on the default data) timed
# whole, as the workbench's user waits for it: in a quiet moment and while
# another process keeps the disk busy, for each module given.
#
#   bench/batch_disk.sh [--runs N] [--load hdd|dd|none] [--octave] MODULE...
#
# MODULE is a matlab-s.exe (build/torvik/matlab-s.exe unless given); each
# runs in a scratch copy of its program directory on the file system of
# the current directory, so that the results, the history's entry and the
# disk load share one disk. The load is stress-ng's --hdd workers (2), or a
# dd writing with a flush after every block; `none` measures quiet only.
# Times are hyperfine's (installed from Debian where missing, as root):
# mean ± σ, least and most of N runs (30 unless given), after 3 warm-up
# runs, the wall time a user waits and the CPU time beside it. --octave
# adds Octave's job of the same run beside them (bench/octave_batch_peer.m
# on the model the first module exports: lsim on the run's grid, the text
# and the PNG), with its control package, gnuplot and fonts installed
# where missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=30
load=hdd
octave=0
modules=()
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    --octave) octave=1; shift ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) modules+=("$1"); shift ;;
  esac
done
[ ${#modules[@]} -eq 0 ] && modules=("$root/build/torvik/matlab-s.exe")

need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
[ "$load" = hdd ] && ! command -v stress-ng >/dev/null && need+=(stress-ng)
if [ $octave -eq 1 ]; then
  command -v octave-cli >/dev/null || need+=(octave)
  [ -d /usr/share/octave/packages ] && ls /usr/share/octave/packages | grep -q '^control-' ||
    need+=(octave-control)
  command -v gnuplot >/dev/null || need+=(gnuplot-nox)
  [ -f /usr/share/fonts/opentype/freefont/FreeSans.otf ] || need+=(fonts-freefont-otf)
fi
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

scratch=$(mktemp -d "$PWD/batch-disk.XXXXXX")
loader=
stop_load() { [ -n "$loader" ] && kill "$loader" 2>/dev/null && wait "$loader" 2>/dev/null; loader=; }
trap 'stop_load; rm -rf "$scratch"' EXIT

# One program directory per module: the data, the model, the module.
i=0
dirs=()
for m in "${modules[@]}"; do
  d=$scratch/dir$i
  mkdir -p "$d/ADD"
  cp "$root/build/torvik/TORVIK.MAT" "$d/"
  cp "$root/runtime/ADD/TOR_STR.M" "$d/ADD/"
  dirs+=("$d")
  i=$((i + 1))
done
if [ $octave -eq 1 ]; then
  mkdir -p "$scratch/octave"
  (cd "${dirs[0]}" && "${modules[0]}" --batch --export "$scratch/octave" >/dev/null)
  cp "$root/bench/octave_batch_peer.m" "$scratch/octave/"
fi

measure() {
  local label=$1 args=()
  for k in "${!modules[@]}"; do
    args+=(-n "${modules[$k]} ($label)" "cd '${dirs[$k]}' && '${modules[$k]}' --batch >/dev/null 2>&1")
  done
  [ $octave -eq 1 ] &&
    args+=(-n "octave-cli (${label})" "cd '$scratch/octave' && octave-cli -q octave_batch_peer.m >/dev/null 2>&1")
  hyperfine -N --warmup 3 --runs "$runs" --style basic --export-markdown "$scratch/$label.md" \
    "${args[@]}" 2>/dev/null || hyperfine --warmup 3 --runs "$runs" --style basic \
    --export-markdown "$scratch/$label.md" "${args[@]}"
  cat "$scratch/$label.md"
}

echo "== quiet"
measure quiet
case $load in
  hdd)
    mkdir -p "$scratch/load"
    stress-ng --hdd 2 --hdd-bytes 256M --temp-path "$scratch/load" --timeout 3600 >/dev/null 2>&1 &
    loader=$!
    ;;
  dd)
    ( while :; do dd if=/dev/zero of="$scratch/load.bin" bs=1M count=256 oflag=sync \
        status=none; done ) &
    loader=$!
    ;;
  none) exit 0 ;;
esac
sleep 2
echo "== disk busy ($load)"
measure "busy-$load"
