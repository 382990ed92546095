#!/usr/bin/env bash
# ホルミナ as a Windows program: Qt for Windows built from Debian's source
# (once, cached outside the checkout), then the program and every suite
# cross-built with mingw-w64 against it and run under wine: the suites on the
# offscreen platform, the program itself in a real window on a virtual
# display (and on a small screen at 150 %), its start-up against a floor
# program, and the zip a user downloads in a fresh prefix. The 32-bit build of
# the plain parts is compiled too (this machine cannot run 32-bit code).
# Safe to run again: installs only what is missing, reuses the build folders.
# shellcheck source=../strict.sh
. "$(dirname "${BASH_SOURCE[0]}")/../strict.sh"
# shellcheck source=../windows/fixed-layout.sh
. "$(dirname "${BASH_SOURCE[0]}")/../windows/fixed-layout.sh"
cd "$(dirname "$0")/../.."
top=$PWD
started=$SECONDS

# --- What the stage needs from Debian -----------------------------------------
bash scripts/setup-debian.sh --windows

jobs=$(nproc)

# --- Qt for Windows ----------------------------------------------------------------
qt_started=$SECONDS
qt_prefix=$(bash scripts/build-qt-windows.sh | tail -n1)
echo "Qt for Windows ready after $((SECONDS - qt_started)) s: $qt_prefix"

# --- 64-bit: the program and every suite, under wine ----------------------------
win64=$top/build-win64
cmake -S . -B "$win64" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHORUMINA_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-mingw64.cmake" -DHORUMINA_QT_PREFIX="$qt_prefix" >/dev/null
cmake --build "$win64" -j "$jobs"
cmake --build "$win64" --target horumina_zip

# The prefix (wine's C: drive) and the HOME it links the user folders into
# both live in the build folder; ctest sets the same for every test. One
# persistent server before the first test: otherwise every test pays its
# start-up.
# The system's own dialogs (the open-file dialog's rows) need a display to
# draw on, from the prefix's first process on; the window suites stay on the
# offscreen platform.
. scripts/windows/common.sh
start_display
mkdir -p "$win64/wine-home/Desktop"
HOME=$win64/wine-home prepare_prefix "$win64/wineprefix"
trap 'stop_wine; stop_display' EXIT
# The nights suite runs the zip's program as a user keeps it: unpacked into
# the prefix's %LOCALAPPDATA%\Programs, as the readme says to.
zip=$(find "$win64" -maxdepth 1 -name 'horumina-*-win64.zip' -printf '%T@ %p\n' | sort -rn | head -n1 | cut -d' ' -f2-)
unpacked=$(basename "$zip" .zip)
programs=$(HOME=$win64/wine-home wine cmd /c 'echo %LOCALAPPDATA%\Programs' </dev/null 2>/dev/null | tr -d '\r')
programs_unix=$(HOME=$win64/wine-home winepath -u "$programs" 2>/dev/null)
rm -rf "${programs_unix:?}/${unpacked:?}"
mkdir -p "$programs_unix"
(cd "$programs_unix" && cmake -E tar xf "$zip")
HORUMINA_NIGHTS_PROGRAM="$programs\\$unpacked\\horumina.exe"
export HORUMINA_NIGHTS_PROGRAM
echo "wine ready after $((SECONDS - started)) s"
HOME=$win64/wine-home ctest --test-dir "$win64" --output-on-failure -j "$jobs"
stop_wine
stop_display

# Start-up against the floor, both as Windows programs under wine, timed by
# the native build's bench (the native suites have built it already).
cmake -S . -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --target StartupBench
bash scripts/windows/startup-bench.sh "$win64" "$top/build/bench/StartupBench"

# The program in a real window, one scenario a check, each in a prefix of
# its own; they click where bin/form-layout.tsv (written by the build from
# the program's windows) puts each control.
for scenario in main-window saved-plan schedule schedule-other-copy; do
  bash "scripts/windows/check-$scenario.sh" "$win64/bin" "$win64/$scenario"
done
bash scripts/windows/check-small-screen.sh "$win64/bin" "$win64/small-screen" "$win64/small-screen.png"
bash scripts/windows/check-zip.sh "$win64"/horumina-*-win64.zip "$win64/zip-check"

# --- 32-bit: the plain parts, built only -------------------------------------
win32=$top/build-win32
cmake -S . -B "$win32" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHORUMINA_WITH_GUI=OFF -DHORUMINA_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-mingw32.cmake" >/dev/null
cmake --build "$win32" -j "$jobs"

echo "Windows stage done in $((SECONDS - started)) s"
