#!/usr/bin/env bash
# Installs what is missing, builds, and starts the workbench in its program
# directory build/torvik. Without a display the workbench cannot open its
# window: the script says so, runs the calculation module in batch mode on the
# working data instead, prints its report and the analysis of the loop, and
# exits with status 3.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh
cd build/torvik

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "torvik: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); the workbench needs a graphical session." >&2
  if [ -x ./matlab-s.exe ]; then
    echo "torvik: running the calculation module in batch mode on the working data TORVIK.MAT instead." >&2
    ./matlab-s.exe --batch || true
    [ -f RESULT.TXT ] && cat RESULT.TXT
    ./matlab-s.exe --batch --analysis || true
    [ -f ANALYSIS.TXT ] && cat ANALYSIS.TXT
  fi
  exit 3
fi
exec ./torvik
