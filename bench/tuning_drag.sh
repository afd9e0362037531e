#!/usr/bin/env bash
# The tuning window's frame rate under a scripted drag of a slider, on a
# real X server in memory (Xvfb, 1280×1024, 24 bits), on one core for the
# window and one for its worker:
#
#   bench/tuning_drag.sh [BENCH] [benchmark options...]
#
# BENCH is the built tuning_drag_bench (build/bench/engine/tuning_drag_bench
# unless given). The counters frames_per_s and paints_per_s are the frames
# the window drew and the step plot's paints a second while the slider moved
# at positions_per_s.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bench=$root/build/bench/engine/tuning_drag_bench
if [ $# -gt 0 ] && [ -x "$1" ]; then bench=$1; shift; fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  env QT_QPA_PLATFORM=xcb taskset -c "${TUNING_CORES:-2,3}" "$bench" "$@"
