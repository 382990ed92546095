#!/usr/bin/env bash
# ホルミナ as a Windows program in a real window: a new user's backup, by mouse
# and keyboard. The folder tree opens マイ コンピュータ (the drives); a source
# path and a destination are typed, one option ticked (/F), 選択決定; a file
# is picked through the system's own open-file dialog (wine's) by typing its
# full name, 選択決定 again, 作成, the box closed. The written batch file's
# bytes are checked, wine's cmd runs it, and XCOPY must have copied the
# source. Then a pair is added and not saved: Alt+F4 must ask, いいえ keep the
# program running and はい end it without writing. Leaves the window's
# picture, main-window.png, in the work folder.
# Usage: check-main-window.sh BIN_FOLDER WORK_FOLDER
# shellcheck source=../strict.sh
. "$(dirname "${BASH_SOURCE[0]}")/../strict.sh"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
check="check-main-window"

begin_real_window "$1" "$2"
mkdir -p "$drive_c/horumina-check/src/sub"
printf 'report\r\n' >"$drive_c/horumina-check/src/report.txt"
printf 'deeper\r\n' >"$drive_c/horumina-check/src/sub/notes.txt"

start_program first "$bin/horumina.exe"
click_main ShellTreeView1 9 30                 # the tree's second row, マイ コンピュータ, on its arrow
type_into Edit2 'C:\horumina-check\src'        # the source
type_into Edit3 'C:\horumina-check\dst'        # the destination
click_main CheckBox3                           # /F
click_main Button2                             # 選択決定
sleep 0.5

# ファイル opens the system's open-file dialog over the window; its name box
# has the focus: the full name typed, Return, and the dialog is gone.
click_main Button3                             # ファイル
opened=$(window_over_main 10) || fail "ファイル opened no dialog"
sleep 1
import -window "$opened" "$work/file-dialog.png"
xdotool type --delay 30 'C:\horumina-check\src\report.txt'
xdotool key Return
main_active() { [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$window" ]; }
wait_until main_active || fail "the open-file dialog did not close"
type_into Edit3 'C:\horumina-check\dst'        # again: the tree may have changed it
click_main Button2                             # 選択決定, the file this time
sleep 0.5
import -window root "$work/main-window.png"
convert "$work/main-window.png" -trim +repage "$work/main-window.png"   # the window alone, without the empty screen
click_main Button1                             # 作成
sleep 1
xdotool key Return                             # the box saying where the file went
sleep 0.5

script=$(find -L "$drive_c/users" -maxdepth 3 -name backup.bat -print -quit 2>/dev/null || true)
[ -n "$script" ] || script=$HOME/Desktop/backup.bat
[ -f "$script" ] || fail "no backup.bat was written"
expected=$(printf '%s\r\n' 'XCOPY "C:\horumina-check\src" "C:\horumina-check\dst" /D /C /F /S /I' \
                           'XCOPY "C:\horumina-check\src\report.txt" "C:\horumina-check\dst" /D /C /F /S /I' | od -An -c)
if [ "$expected" != "$(od -An -c <"$script")" ]; then
  od -c "$script" >&2
  fail "backup.bat holds other bytes (above)"
fi
cp "$script" "$work/backup-saved.bat"

wine cmd /c "$(winepath -w "$script")" >"$work/run.log" 2>&1 </dev/null || true
for f in report.txt sub/notes.txt; do
  cmp -s "$drive_c/horumina-check/src/$f" "$drive_c/horumina-check/dst/$f" ||
    { cat "$work/run.log" >&2; fail "XCOPY did not copy $f"; }
done

# A pair added and not saved: Alt+F4 asks, and いいえ (Return, the default)
# keeps the program and the pair; then はい ends it, and the batch file stays
# as 作成 left it.
window=$(wait_for_main_window 10) || fail "no main window"
xdotool windowactivate --sync "$window" 2>/dev/null || true
type_into Edit2 'C:\horumina-check\src'
type_into Edit3 'C:\horumina-check\dst'
click_main Button2                             # 選択決定
xdotool key alt+F4
window_over_main 5 >/dev/null || fail "Alt+F4 over a pair not saved asked nothing"
sleep 0.5
xdotool key Return
sleep 1
kill -0 "$program" 2>/dev/null || fail "いいえ ended the program"
close_program unsaved
cmp -s "$work/backup-saved.bat" "$script" || fail "はい on closing changed backup.bat"

end_real_window
echo "$check: a file picked in the system's dialog; backup.bat written by clicks, run by cmd, copied;" \
  "closing over a pair not saved asked, いいえ kept the program, はい ended it; the registry as it was;" \
  "picture $work/main-window.png"
