#!/usr/bin/env bash
# Start-up of the Windows program under wine against its floor: the Windows
# builds of bench/StartupProbe and bench/StartupFloor, started in turns by
# the build machine's StartupBench through wine, a warm-up first, with Qt's
# windows platform on a virtual display (no window manager).
# Wine as a Windows user has it: one persistent wine server for the prefix,
# and wine's desktop process (explorer.exe) up before the first run and
# through the last, as a Windows desktop is there before any program starts.
# Wine closes its desktop about a second after the last program on it ends,
# which on a busy machine happens between two runs now and then; a notepad
# kept open on it holds it. No polling: each program prints the moment of its
# first paint, and StartupBench takes the time when that line arrives.
# Usage: startup-bench.sh WIN64_BUILD STARTUP_BENCH [RUNS [WARMUP]]
# shellcheck source=../strict.sh
. "$(dirname "${BASH_SOURCE[0]}")/../strict.sh"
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
wine notepad >/dev/null 2>&1 &
desktop_pid() {  # this prefix's explorer.exe, once it is up
  local pid
  for pid in $(pgrep -f 'explorer\.exe' || true); do
    if grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null; then
      echo "$pid"
      return 0
    fi
  done
  return 1
}
for _ in $(seq 300); do desktop_pid >/dev/null && break; sleep 0.1; done
desktop=$(desktop_pid) || { echo "startup-bench: wine's desktop process did not start" >&2; exit 1; }
echo "wine $(wine --version 2>/dev/null): persistent server (wineserver -p), its desktop process kept up" \
  "through every run (a notepad open on it); Xvfb 1024x768x24, no window manager"
"$bench" --launcher wine --runs "$runs" --warmup "$warmup" "$win64/bin/StartupProbe.exe" "$win64/bin/StartupFloor.exe"
# Whether the desktop process really lived through the runs.
if [ "$(desktop_pid || true)" = "$desktop" ]; then
  echo "wine's desktop process: the same one (pid $desktop) before the first run and after the last"
else
  echo "startup-bench: wine's desktop process ended during the runs; the figures include its new start" >&2
fi
