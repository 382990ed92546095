#!/usr/bin/env bash
# The zip as a Windows user gets it: unpacked into an empty folder in a fresh
# wine prefix, horumina.exe started there with nothing else on its path. The
# main window must appear: proof that nothing it loads is missing.
# Usage: check-zip.sh ZIP WORK_FOLDER
set -euo pipefail
zip=$(realpath "$1")
work=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

fresh_work_folder "$work"
trap 'stop_wine; stop_display' EXIT
start_display

prepare_prefix "$work/prefix"
target=$WINEPREFIX/drive_c/ホルミナ
mkdir -p "$target"
(cd "$target" && cmake -E tar xf "$zip")
exe=$(find "$target" -name horumina.exe -print -quit)
[ -n "$exe" ] || { echo "check-zip: no horumina.exe in $zip" >&2; exit 1; }

# Only the system's own folders on the path: the DLLs must come from the zip.
export WINEPATH=""
(cd "$(dirname "$exe")" && wine "$exe" >"$work/horumina.log" 2>&1) &
if ! wait_for_main_window 30 >/dev/null; then
  echo "check-zip: the main window did not appear" >&2
  cat "$work/horumina.log" >&2
  exit 1
fi
echo "check-zip: $(basename "$zip") ($(du -k "$zip" | cut -f1) KiB) starts in a fresh prefix"
