#!/usr/bin/env bash
# ホルミナ as a Windows program on a small screen: 1366x768 at 144 DPI (150 %),
# the bottom 40 pixels kept free as a task bar keeps them (a window manager's
# margin, which wine reports as the work area). The window manager only
# reports the area: wine frames and places the window itself, as Windows
# does (a window manager would squeeze a window too tall for the screen and
# hide what runs past the edge). The main window, frame and title bar
# included, must lie inside that free area, its contents scrolling instead
# of running off the screen. Leaves a screenshot.
# Usage: check-small-screen.sh BIN_FOLDER WORK_FOLDER SCREENSHOT.png
# shellcheck source=../strict.sh
. "$(dirname "${BASH_SOURCE[0]}")/../strict.sh"
bin=$(realpath "$1")
work=$(realpath -m "$2")
shot=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

fresh_work_folder "$work"
export HORUMINA_WINE_MANAGED=N
screen_width=1366 screen_height=768 task_bar=40
free_height=$((screen_height - task_bar))
# Windows 10 and 11 leave a window's resize border at the sides and the
# bottom unseen (the shadow is drawn there), and Qt counts only the title bar
# as the frame there: the border may lie past the free area, as it does for
# every window of the system. Wine draws that border, 5 pixels at 144 DPI.
border=5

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

# The client's place on the screen and its size (xwininfo: xdotool counts a
# reparented window's frame offset twice).
read -r X Y WIDTH HEIGHT < <(xwininfo -id "$window" | awk -F: '
  /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
  /^ *Width/ { w = $2 } /^ *Height/ { h = $2 } END { print x, y, w, h }')
# The frame's left, right, top (the title bar) and bottom where a window
# manager drew them; none where wine draws the frame inside the window.
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | tr -d ',' |
  awk '/=/ { print $3, $4, $5, $6; found = 1 } END { if (!found) print 0, 0, 0, 0 }')
outer="$((X - left)),$((Y - top)) $((WIDTH + left + right))x$((HEIGHT + top + bottom))"
echo "check-small-screen: client ${WIDTH}x$HEIGHT at $X,$Y; frame $outer; free area ${screen_width}x$free_height"
import -window root "$shot"
if [ $((X - left + border)) -lt 0 ] || [ $((Y - top)) -lt 0 ] ||
   [ $((X + WIDTH + right - border)) -gt "$screen_width" ] || [ $((Y + HEIGHT + bottom - border)) -gt "$free_height" ]; then
  echo "check-small-screen: the window runs past the free area" >&2
  exit 1
fi
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
echo "check-small-screen: the main window at 150 % fits 1366x768 above the task bar; screenshot $shot"
