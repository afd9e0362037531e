#!/bin/sh
# RK 4-5 and Boost.Odeint's Dormand–Prince counted in instructions under
# callgrind, which the machine's load does not move: per run, each side, at
# the same tolerances (engine_odeint_peer --count).
#
#   bench/callgrind_counts.sh [BUILD] [RUNS] [POINTS] [SYSTEMS]
#     BUILD    the build tree (build)
#     RUNS     runs a side per system and grid (20)
#     POINTS   grids (100,1000,10000,100000)
#     SYSTEMS  systems (drive,order15)
set -eu
build=${1:-build}
runs=${2:-20}
points=${3:-100,1000,10000,100000}
systems=${4:-drive,order15}
peer="$build/bench/engine/engine_odeint_peer"
[ -x "$peer" ] || { echo "no $peer (configure with -DTORVIK_BENCHMARKS=ON, libboost-dev)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$dir/cg" \
  "$peer" --count "$runs" --points "$points" --systems "$systems" >/dev/null 2>"$dir/log" ||
  { cat "$dir/log" >&2; exit 1; }
# Each dump is named side-system-points-xRUNS; its total over the runs.
i=1
while [ -f "$dir/cg.$i" ]; do
  f="$dir/cg.$i"
  i=$((i + 1))
  name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
  total=$(sed -n 's/^summary: //p' "$f")
  echo "$name $total"
done | awk -v runs="$runs" '
  { split($1, p, "-"); key = p[2] " " p[3]; ir[p[1] " " key] = $2 / runs
    if (!(key in seen)) { seen[key] = 1; keys[++count] = key } }
  END {
    printf "%-8s %8s | %12s %12s | %6s\n", "system", "points", "ours Ir/run", "peer Ir/run", "ratio"
    for (i = 1; i <= count; ++i) {
      split(keys[i], k, " "); o = ir["ours " keys[i]]; q = ir["peer " keys[i]]
      printf "%-8s %8d | %12.0f %12.0f | %6.2f\n", k[1], k[2], o, q, (q > 0 ? o / q : 0)
    }
  }'
