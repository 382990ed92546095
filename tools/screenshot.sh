#!/usr/bin/env bash
# Starts ホルミナ on a virtual X screen with a scratch HOME, optionally drives
# it with xdotool commands, and saves a screenshot of the whole screen.
#   tools/screenshot.sh OUT.png [BUILD_DIR] [-- xdotool commands…]
# With SCREENSHOT_OPEN=FILE.bat, the file is put on the scratch desktop and
# ホルミナ opens it at start, as when it is started with a file.
# SCREENSHOT_SCREEN sets the virtual screen (default 1024x700x24); Qt's own
# variables pass through, so QT_SCALE_FACTOR=1.5 shows the window at 150 %.
# shellcheck source=../scripts/strict.sh
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/strict.sh"
out=${1:?output png}
build=${2:-build}
shift $(( $# >= 2 ? 2 : 1 ))
[ "${1:-}" = "--" ] && shift

home=$(mktemp -d)
mkdir -p "$home/Desktop" "$home/Documents/仕事" "$home/Music"
trap 'rm -rf "$home"' EXIT
open=()
if [ -n "${SCREENSHOT_OPEN:-}" ]; then
  cp "$SCREENSHOT_OPEN" "$home/Desktop/"
  open=("$home/Desktop/$(basename "$SCREENSHOT_OPEN")")
fi

# The inner script expands its own variables, in the virtual screen's shell.
# shellcheck disable=SC2016
OPEN_FILE=${open[0]:-} HOME=$home XDG_CONFIG_HOME=$home/.config xvfb-run -a -s "-screen 0 ${SCREENSHOT_SCREEN:-1024x700x24}" bash -c '
  # A window manager draws the title bars, where there is one (openbox).
  command -v openbox >/dev/null && { openbox >/dev/null 2>&1 & sleep 1; }
  "$0" ${OPEN_FILE:+"$OPEN_FILE"} &
  app=$!
  for _ in $(seq 50); do xdotool search --name "ファイルまたはフォルダ" >/dev/null 2>&1 && break; sleep 0.2; done
  sleep 1
  if [ $# -gt 0 ]; then xdotool "$@"; sleep 1; fi
  import -window root "'"$out"'"
  kill $app
' "$PWD/$build/src/horumina" "$@"
echo "saved $out"
