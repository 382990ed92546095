#!/usr/bin/env bash
# Start-up of the Windows program under wine against its floor: the Windows
# builds of bench/StartupProbe and bench/StartupFloor, started in turns by
# the build machine's StartupBench through wine, a warm-up first, with Qt's
# windows platform on a virtual display (no window manager).
# Wine as a Windows user has it: one persistent wine server for the prefix,
# so that wine's desktop process (explorer.exe) and its services, started by
# the warm-up, stay up between the runs as a Windows desktop is there before
# any program starts. No polling: each program prints the moment of its
# first paint, and StartupBench takes the time when that line arrives.
# Usage: startup-bench.sh WIN64_BUILD STARTUP_BENCH [RUNS [WARMUP]]
set -euo pipefail
win64=$(realpath "$1")
bench=$(realpath "$2")
runs=${3:-11}
warmup=${4:-2}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

for program in StartupProbe StartupFloor; do
  [ -f "$win64/bin/$program.exe" ] || { echo "startup-bench: no $win64/bin/$program.exe" >&2; exit 1; }
done
trap 'stop_wine; stop_display' EXIT
start_display
# The tests' prefix and home; the programs their own Qt platform, not the
# offscreen one the suites run on.
export HOME=$win64/wine-home
prepare_prefix "$win64/wineprefix"
unset QT_QPA_PLATFORM
echo "wine $(wine --version 2>/dev/null): persistent server (wineserver -p), its desktop process kept alive" \
  "between runs; Xvfb 1024x768x24, no window manager"
started=$SECONDS
"$bench" --launcher wine --runs "$runs" --warmup "$warmup" "$win64/bin/StartupProbe.exe" "$win64/bin/StartupFloor.exe"
# Whether the desktop process really lived through the runs: this prefix's
# explorer.exe, and how long it has been running.
for pid in $(pgrep -f 'explorer\.exe' || true); do
  if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
    echo "wine's desktop process: pid $pid, up $(ps -o etimes= -p "$pid" | tr -d ' ') s," \
      "the bench $((SECONDS - started)) s"
  fi
done
