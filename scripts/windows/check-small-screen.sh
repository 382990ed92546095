#!/usr/bin/env bash
# ホルミナ as a Windows program on a small screen: 1366x768 at 144 DPI (150 %),
# the bottom 40 pixels kept free as a task bar keeps them (the window
# manager's margin, which wine reports as the work area). The main window,
# frame and title bar included, must lie inside that free area, its contents
# scrolling instead of running off the screen. Leaves a screenshot.
# Usage: check-small-screen.sh BIN_FOLDER WORK_FOLDER SCREENSHOT.png
set -euo pipefail
bin=$(realpath "$1")
work=$(realpath -m "$2")
shot=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

fresh_work_folder "$work"
export HORUMINA_WINE_MANAGED=Y   # openbox frames the window, as a desktop would
screen_width=1366 screen_height=768 task_bar=40
free_height=$((screen_height - task_bar))

cat >"$work/openbox.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>$task_bar</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
openbox=""
trap 'stop_wine; kill $openbox 2>/dev/null || true; stop_display' EXIT
HORUMINA_SCREEN=${screen_width}x$screen_height start_display
openbox --config-file "$work/openbox.xml" >/dev/null 2>&1 &
openbox=$!

prepare_prefix "$work/prefix"
# 144 DPI, as Windows' display setting 150 % gives; read as wine starts.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
stop_wine
wineserver -p </dev/null >/dev/null 2>&1 || true

wine "$bin/horumina.exe" >"$work/horumina.log" 2>&1 &
program=$!
window=$(wait_for_main_window 30) ||
  { echo "check-small-screen: the main window never appeared" >&2; cat "$work/horumina.log" >&2; exit 1; }
sleep 2   # placed once more when framed; the first paint

eval "$(xdotool getwindowgeometry --shell "$window")"   # X Y WIDTH HEIGHT of the client
# The frame's left, right, top (the title bar) and bottom, as the window manager drew them.
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}')
outer="$((X - left)),$((Y - top)) $((WIDTH + left + right))x$((HEIGHT + top + bottom))"
echo "check-small-screen: client ${WIDTH}x$HEIGHT at $X,$Y; frame $outer; free area ${screen_width}x$free_height"
import -window root "$shot"
if [ $((X - left)) -lt 0 ] || [ $((Y - top)) -lt 0 ] || [ $((X + WIDTH + right)) -gt "$screen_width" ] ||
   [ $((Y + HEIGHT + bottom)) -gt "$free_height" ]; then
  echo "check-small-screen: the window runs past the free area" >&2
  exit 1
fi
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
echo "check-small-screen: the main window at 150 % fits 1366x768 above the task bar; screenshot $shot"
