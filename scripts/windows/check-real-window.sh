#!/usr/bin/env bash
# ホルミナ as a Windows program in a real window: horumina.exe with Qt's
# windows platform under wine, on a virtual X display with a window manager.
# A new user's backup, by mouse and keyboard: the source path typed, the
# destination typed, one option ticked (/F), 選択決定, 作成, the box closed.
# A file is picked through the system's own open-file dialog, by keyboard.
# Then the written batch file's bytes are checked, wine's cmd runs it, and
# XCOPY must have copied the source. Leaves a screenshot of the window.
# Then a saved plan is opened again, once as the program's argument (a name
# outside the ANSI code page, so it must come through the UTF-16 command line)
# and once through the summary's menu, and 作成 must write its bytes back
# unchanged; that dialog must carry its own caption. The plan is then
# scheduled with 予約 in wine's Task Scheduler, found there, shown registered,
# and removed. Each time the program is closed as a user closes it; the last
# time over a pair not saved, so Alt+F4 must ask, いいえ keep the program
# running and はい end it. Then the program is copied into two folders, the
# first registers the plan, and the copy in the second must say in its 予約
# dialog that the task starts another program, point the task at itself with
# 登録, and, the first folder deleted, show the task as its own. At the end
# the registry must be as it was before it first started: ホルミナ keeps
# nothing.
# Usage: check-real-window.sh BIN_FOLDER WORK_FOLDER SCREENSHOT.png
# shellcheck source=../strict.sh
. "$(dirname "${BASH_SOURCE[0]}")/../strict.sh"
bin=$(realpath "$1")
work=$(realpath -m "$2")
shot=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

fresh_work_folder "$work"
export HORUMINA_WINE_MANAGED=Y   # openbox frames the window, as a desktop would

openbox=""
trap 'stop_wine; kill $openbox 2>/dev/null || true; stop_display' EXIT
start_display
openbox >/dev/null 2>&1 &
openbox=$!

prepare_prefix "$work/prefix"
drive_c=$WINEPREFIX/drive_c
mkdir -p "$drive_c/horumina-check/src/sub"
printf 'report\r\n' >"$drive_c/horumina-check/src/report.txt"
printf 'deeper\r\n' >"$drive_c/horumina-check/src/sub/notes.txt"

# Wine's Task Scheduler service, for 予約 below, as Windows runs it from its
# start: before the registry is read, so that what the service writes for
# itself is not taken for ホルミナ's.
start_task_scheduler ||
  { echo "check-real-window: wine's Task Scheduler service did not start" >&2; exit 1; }

# The user's part of the registry before the program first ran.
# Exported as text, leaving out what wine's own parts write for themselves
# on first use, as Windows has it from its installation: user32's mouse
# settings under Software\Wine, and the empty Explorer\Advanced key that
# wine's open-file dialog makes when it looks for Explorer's settings.
export_registry() {
  wine regedit /E "$(winepath -w "$1.utf16")" HKEY_CURRENT_USER >/dev/null 2>&1
  [ -s "$1.utf16" ] || { echo "check-real-window: regedit exported nothing" >&2; exit 1; }
  iconv -f UTF-16LE -t UTF-8 "$1.utf16" | tr -d '\r' | awk '
    /^\[/ { skip = ($0 ~ /^\[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters/) ||
                    ($0 == "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced]") }
    !skip' >"$1"
}
export_registry "$work/registry-before.reg"

wine "$bin/horumina.exe" >"$work/horumina.log" 2>&1 &
program=$!
window=$(wait_for_main_window 30) ||
  { echo "check-real-window: the main window never appeared" >&2; cat "$work/horumina.log" >&2; exit 1; }
sleep 1   # let the first paint and the folder tree settle

click() {  # x y in the window's client area
  xdotool mousemove --window "$window" "$1" "$2" click 1
  sleep 0.3
}
type_into() {  # x y text: replace a field's text as a user would
  click "$1" "$2"
  xdotool key --window "$window" ctrl+a
  xdotool type --delay 30 --window "$window" "$3"
  sleep 0.3
}
click 25 182                                   # the tree: open マイ コンピュータ, the drives
type_into 190 98 'C:\horumina-check\src'       # Edit2, the source
type_into 190 338 'C:\horumina-check\dst'      # Edit3, the destination
click 440 94                                   # CheckBox3: /F
click 320 396                                  # Button2: 選択決定
sleep 0.5

# ファイル opens the system's open-file dialog over the window; its name box
# has the focus: the full name typed, Return, and the dialog is gone.
click 332 120                                  # Button3: ファイル
dialog=""
for _ in $(seq 100); do
  dialog=$(xdotool getactivewindow 2>/dev/null || true)
  [ -n "$dialog" ] && [ "$dialog" != "$window" ] && break
  dialog=""
  sleep 0.1
done
[ -n "$dialog" ] || { echo "check-real-window: ファイル opened no dialog" >&2; exit 1; }
sleep 1
import -window "$dialog" "$work/file-dialog.png"
xdotool type --delay 30 'C:\horumina-check\src\report.txt'
xdotool key Return
for _ in $(seq 100); do
  [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$window" ] && break
  sleep 0.1
done
[ "$(xdotool getactivewindow 2>/dev/null || true)" = "$window" ] ||
  { echo "check-real-window: the open-file dialog did not close" >&2; exit 1; }
type_into 190 338 'C:\horumina-check\dst'    # Edit3 again (the tree may have moved it)
click 320 396                                  # Button2: 選択決定, the file this time
sleep 0.5
import -window root "$shot"
convert "$shot" -trim +repage "$shot"   # the window alone, without the empty screen
click 744 444                                  # Button1: 作成
sleep 1
xdotool key Return                             # the box saying where the file went
sleep 0.5

script=$(find -L "$drive_c/users" -maxdepth 3 -name backup.bat -print -quit 2>/dev/null || true)
[ -n "$script" ] || script=$HOME/Desktop/backup.bat
[ -f "$script" ] || { echo "check-real-window: no backup.bat was written" >&2; exit 1; }
expected=$(printf '%s\r\n' 'XCOPY "C:\horumina-check\src" "C:\horumina-check\dst" /D /C /F /S /I' \
                           'XCOPY "C:\horumina-check\src\report.txt" "C:\horumina-check\dst" /D /C /F /S /I' | od -An -c)
actual=$(od -An -c <"$script")
if [ "$expected" != "$actual" ]; then
  echo "check-real-window: backup.bat holds other bytes:" >&2
  od -c "$script" >&2
  exit 1
fi

wine cmd /c "$(winepath -w "$script")" >"$work/run.log" 2>&1 </dev/null || true
for f in report.txt sub/notes.txt; do
  cmp -s "$drive_c/horumina-check/src/$f" "$drive_c/horumina-check/dst/$f" ||
    { echo "check-real-window: XCOPY did not copy $f" >&2; cat "$work/run.log" >&2; exit 1; }
done

# The window that is active once it is not the main window (a box or a
# dialog over it), within five seconds; fails when none comes.
window_over_main() {
  local active
  for _ in $(seq 50); do
    active=$(xdotool getactivewindow 2>/dev/null || true)
    if [ -n "$active" ] && [ "$active" != "$window" ]; then
      echo "$active"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Closed as a user closes it, so that everything Qt would store on the way
# out (a file dialog's history) has had its chance. With "unsaved", the
# question that comes is answered はい: Shift+Tab from いいえ, the default.
close_program() {
  # The window as it is now (wine may have made its X window anew), made
  # active, and Alt+F4 as a user presses it: the window manager asks it to close.
  window=$(wait_for_main_window 10) || { echo "check-real-window: no main window to close" >&2; exit 1; }
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key alt+F4
  if [ "${1:-}" = unsaved ]; then
    window_over_main >/dev/null || { echo "check-real-window: closing over a pair not saved asked nothing" >&2; exit 1; }
    sleep 0.5
    xdotool key shift+Tab space
  fi
  for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  if kill "$program" 2>/dev/null; then
    echo "check-real-window: the program did not end on Alt+F4" >&2
    exit 1
  fi
  wait "$program" 2>/dev/null || true
}
close_program

# A plan from another hand: a header, a pause, Japanese, no final line break.
plans=$drive_c/horumina-check/plans
mkdir -p "$plans"
plan="$plans/計画-é.bat"
printf '@echo off\r\nXCOPY "C:\\\x83\x66\x81\x5B\x83\x5E" "D:\\x" /D /C /S /I\r\nPAUSE\r\nREM end' >"$plan"
cp "$plan" "$work/plan-original.bat"
# The same plan under a plain name, for typing into the file dialog.
cp "$plan" "$plans/plan2.bat"
saved_back() {  # FILE WHAT: 作成 must have written FILE again, with its own bytes
  sleep 1
  if ! cmp -s "$1" "$work/plan-original.bat"; then
    echo "check-real-window: $2: the plan was saved back with other bytes:" >&2
    od -c "$1" >&2
    exit 1
  fi
  [ "$1" -nt "$work/stamp" ] || { echo "check-real-window: $2: 作成 did not write the plan" >&2; exit 1; }
}

touch "$work/stamp"
sleep 1
wine "$bin/horumina.exe" "$(winepath -w "$plan")" >"$work/horumina-open.log" 2>&1 &
program=$!
window=$(wait_for_main_window 30) ||
  { echo "check-real-window: the main window never appeared with a file" >&2; cat "$work/horumina-open.log" >&2; exit 1; }
sleep 1
click 744 444                                  # Button1: 作成, back to the opened file
sleep 1
xdotool key Return                             # the box saying where the file went
saved_back "$plan" "opened by argument"

touch "$work/stamp"
sleep 1
xdotool mousemove --window "$window" 100 470 click 3   # the summary's menu
sleep 0.5
xdotool key o                                  # バッチファイルを開く(&O)...
sleep 1                                        # the dialog, in the plan's folder, its name field focused
opened=$(window_over_main) || { echo "check-real-window: バッチファイルを開く opened no dialog" >&2; exit 1; }
caption=$(xdotool getwindowname "$opened" 2>/dev/null || true)
[ "$caption" = "バッチファイルを開く" ] ||
  { echo "check-real-window: the open-plan dialog is captioned \"$caption\"" >&2; exit 1; }
xdotool type --delay 30 plan2.bat
xdotool key Return
sleep 1
click 744 444                                  # 作成
sleep 1
xdotool key Return
saved_back "$plans/plan2.bat" "opened through the summary's menu"

# 予約 on the plan the window shows: 毎日 22:00, 登録; wine's Task Scheduler
# then holds one task in the folder ホルミナ, for this file. The dialog opened
# again must show it registered (its state line is not the one it showed
# before 登録: the pictures of the two are compared); 解除 removes it.
tasks=$drive_c/windows/system32/tasks/ホルミナ
# Where a control sits, read from the form's source as the form places it
# (left, top, width, height; a control inside a group box is offset by the
# box; a caption may hold parentheses, "登録(&R)"): the clicks below follow
# the layout when it changes.
layout_of() {  # SOURCE NAME: prints "left top width height" in the form's client area
  local line numbers parent
  line=$(grep -m1 -E "\"$2\"," "$1")
  numbers=$(sed -En "s/.*\"$2\",( QStringLiteral\(\"[^\"]*\"\)| QString\(\))?,? *([0-9]+), *([0-9]+), *([0-9]+), *([0-9]+)\).*/\2 \3 \4 \5/p" <<<"$line")
  [ -n "$numbers" ] || { echo "check-real-window: $2 is not placed in $1" >&2; exit 1; }
  parent=$(sed -En "s/.*[(, ](GroupBox[0-9]+)\)?, \"$2\".*/\1/p" <<<"$line")
  if [ -n "$parent" ]; then
    local box numbers_a
    read -r -a box <<<"$(layout_of "$1" "$parent")"
    read -r -a numbers_a <<<"$numbers"
    numbers="$((box[0] + numbers_a[0])) $((box[1] + numbers_a[1])) ${numbers_a[2]} ${numbers_a[3]}"
  fi
  echo "$numbers"
}
centre_of() {  # SOURCE NAME: the middle of a button
  local l t w h
  read -r l t w h <<<"$(layout_of "$1" "$2")"
  echo "$((l + w / 2)) $((t + h / 2))"
}
form1=$here/../../src/Unit1.cpp
form4=$here/../../src/Unit4.cpp

# Waits up to 30 s for a condition (a command) to hold.
wait_until() {
  for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done
  return 1
}
schedule_dialog() {  # prints the 予約 dialog's window id once it shows
  local found
  for _ in $(seq 300); do
    found=$(xdotool search --onlyvisible --name '予約 - 自動で実行する' 2>/dev/null | head -n1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
picture_settled() {  # FILE: takes the dialog's picture until two in a row are the same
  local previous=""
  for _ in $(seq 50); do
    import -window "$dialog" "$1.new.png" 2>/dev/null || { sleep 0.2; continue; }
    local current
    current=$(convert "$1.new.png" rgb:- | md5sum)
    if [ "$current" = "$previous" ]; then
      mv "$1.new.png" "$1"
      return 0
    fi
    previous=$current
    sleep 0.2
  done
  return 1
}
open_schedule() {  # WHAT: presses 予約 and takes a picture of the dialog
  window=$(wait_for_main_window 10) || { echo "check-real-window: no main window for 予約" >&2; exit 1; }
  # shellcheck disable=SC2046 # x and y
  click $(centre_of "$form1" Button9)           # 予約
  dialog=$(schedule_dialog) || { echo "check-real-window: 予約 opened no dialog ($1)" >&2; exit 1; }
  wait_until dialog_active ||
    { echo "check-real-window: the 予約 dialog never took the focus ($1)" >&2; exit 1; }
  picture_settled "$work/schedule-$1.png" ||
    { echo "check-real-window: the 予約 dialog never settled ($1)" >&2; exit 1; }
}
click_dialog() {  # NAME: clicks the control of the dialog; a radio button on its mark
  local l t w h x
  read -r l t w h <<<"$(layout_of "$form4" "$1")"
  x=$((l + w / 2))
  case $1 in RadioButton*) x=$((l + 8)) ;; esac
  xdotool mousemove --window "$dialog" "$x" "$((t + h / 2))" click 1
}
dialog_gone() { [ -z "$(xdotool search --onlyvisible --name '予約 - 自動で実行する' 2>/dev/null || true)" ]; }
dialog_active() { [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$dialog" ]; }
in_dialog() {  # WHAT: the dialog, not an error box, is the active window
  if ! dialog_active; then
    import -window root "$work/schedule-failed.png"
    echo "check-real-window: $1: a box stands over the 予約 dialog (see $work/schedule-failed.png)" >&2
    exit 1
  fi
}
close_dialog() {
  click_dialog Button3                         # 閉じる
  wait_until dialog_gone ||
    { echo "check-real-window: 閉じる left the 予約 dialog open" >&2; exit 1; }
}
task_files() { find "$tasks" -type f 2>/dev/null | sort; }
has_task() { [ -n "$(task_files)" ]; }
no_task() { [ -z "$(task_files)" ]; }
# A refusal or a failure shows a box over the dialog instead: waiting on the
# task scheduler's folder ends as soon as that box is active.
task_or_box() { "$@" || ! dialog_active; }
no_task || { echo "check-real-window: a task was there before 予約" >&2; exit 1; }

register_daily() {  # WHAT: 毎日 and 登録 in the open dialog; $task is then the one task there
  local registered
  click_dialog RadioButton2                    # 毎日 (the time stays at 22:00)
  click_dialog Button1                         # 登録
  wait_until task_or_box has_task || true
  in_dialog "$1"
  mapfile -t registered < <(task_files)
  [ "${#registered[@]}" = 1 ] ||
    { echo "check-real-window: $1 left ${#registered[@]} tasks in $tasks" >&2; exit 1; }
  task=${registered[0]}
}

open_schedule before
in_dialog "opening"
register_daily "登録"
# The task's XML names the batch file by its full path. Windows keeps it in
# UTF-16, wine 8 in UTF-8 with a byte order mark: read as its mark says.
task_xml() {
  if [ "$(head -c 2 "$1" | od -An -tx1 | tr -d ' ')" = fffe ]; then
    iconv -f UTF-16 -t UTF-8 "$1"
  else
    sed '1s/^\xEF\xBB\xBF//' "$1"
  fi
}
plan_windows=$(winepath -w "$plans/plan2.bat")
task_text=$(task_xml "$task")
grep -qF "$plan_windows" <<<"$task_text" ||
  { echo "check-real-window: the task does not name $plan_windows:" >&2; echo "$task_text" >&2; exit 1; }
# The dialog as the user sees it once 登録 is done (the README's picture).
picture_settled "$work/schedule-done.png" || { echo "check-real-window: after 登録 the dialog never settled" >&2; exit 1; }
close_dialog

open_schedule registered
in_dialog "opening again"
dialog_part() {  # PICTURE NAME OUT: the part of a picture of the dialog where the control NAME sits
  local l t w h
  read -r l t w h <<<"$(layout_of "$form4" "$2")"
  convert "$1" -crop "${w}x${h}+${l}+${t}" +repage "$3"
}
same_picture() { cmp -s <(convert "$1" rgb:-) <(convert "$2" rgb:-); }
dialog_part "$work/schedule-before.png" StateLabel "$work/state-before.png"
dialog_part "$work/schedule-registered.png" StateLabel "$work/state-registered.png"
if same_picture "$work/state-before.png" "$work/state-registered.png"; then
  echo "check-real-window: opened again, the dialog shows the state it showed before 登録" >&2
  exit 1
fi
click_dialog Button2                           # 解除
wait_until task_or_box no_task || true
in_dialog "解除"
no_task || { echo "check-real-window: 解除 left the task:" >&2; task_files >&2; exit 1; }
close_dialog

# A pair added and not saved: Alt+F4 asks, and いいえ (Return, the default)
# keeps the program and the pair; then はい ends it.
window=$(wait_for_main_window 10) || { echo "check-real-window: no main window" >&2; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || true
type_into 190 98 'C:\horumina-check\src'       # Edit2
type_into 190 338 'C:\horumina-check\dst'      # Edit3
click 320 396                                  # Button2: 選択決定
xdotool key alt+F4
window_over_main >/dev/null || { echo "check-real-window: Alt+F4 over a pair not saved asked nothing" >&2; exit 1; }
sleep 0.5
xdotool key Return
sleep 1
kill -0 "$program" 2>/dev/null || { echo "check-real-window: いいえ ended the program" >&2; exit 1; }
close_program unsaved

# 予約 from a copy of the program in another folder, as a user has it after
# moving the folder or unpacking a new version beside the old one. The copy in
# the first folder registers the plan. The dialog of the copy in the second
# must say that the task starts another program: the note under the task's
# program is the only place where it says so, and Qt's labels give no text to
# xdotool, so the note is read from the dialog's picture, where any mark at
# all is a note and none is one flat colour. 登録 there must point the task at
# the second copy and leave the rest of the task as it was. With the first
# folder deleted, the second copy's dialog shows the task registered, without
# a note. Which program the field names is read by comparing its pictures:
# the same path draws the same pixels.
tools="$drive_c/ツール & 試験!"
first=$tools/horumina-old
second=$tools/horumina-new
deploy_copy() {  # FOLDER: the program and what it loads, without the suites
  mkdir -p "$1"
  find "$bin" -mindepth 1 -maxdepth 1 ! -name '*.exe' -exec cp -r {} "$1/" \;
  cp "$bin/horumina.exe" "$1/"
}
deploy_copy "$first"
deploy_copy "$second"
first_exe=$(winepath -w "$first/horumina.exe")
second_exe=$(winepath -w "$second/horumina.exe")
# By its Windows path, as Explorer starts it: the task then names C:, not
# the drive that wine gives the Linux root.
start_copy() {  # PROGRAM WHAT: that horumina.exe with the plan
  wine "$1" "$(winepath -w "$plans/plan2.bat")" >"$work/horumina-$2.log" 2>&1 &
  program=$!
  window=$(wait_for_main_window 30) ||
    { echo "check-real-window: the main window never appeared ($2)" >&2; cat "$work/horumina-$2.log" >&2; exit 1; }
  sleep 1
}
# The task's program as the program reads it: its action's Command, or
# where that is empty (wine keeps no action) the task's Source. Windows
# escapes the XML's marks; wine writes them as they are.
task_command() {
  local xml found
  xml=$(task_xml "$1")
  found=$(sed -n 's:.*<Command>\(.*\)</Command>.*:\1:p' <<<"$xml"
          sed -n 's:.*<Source>\(.*\)</Source>.*:\1:p' <<<"$xml")
  grep -m1 . <<<"$found" |
    sed -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e "s/&apos;/'/g" -e 's/&amp;/\&/g'
}
task_names() { [ "$(task_command "$1")" = "$2" ]; }
without_command() { task_xml "$1" | sed -e 's:<Command>.*</Command>:<Command/>:' -e 's:<Source>.*</Source>:<Source/>:'; }
has_marks() { [ "$(convert "$1" -format %k info:)" -gt 1 ]; }

start_copy "$first_exe" first
open_schedule first
in_dialog "the first copy"
register_daily "登録 in the first copy"
task_names "$task" "$first_exe" ||
  { echo "check-real-window: the task does not start $first_exe:" >&2; task_xml "$task" >&2; exit 1; }
without_command "$task" >"$work/task-first.xml"
picture_settled "$work/schedule-first-done.png" ||
  { echo "check-real-window: after 登録 in the first copy the dialog never settled" >&2; exit 1; }
close_dialog
close_program

start_copy "$second_exe" second
open_schedule other-program
in_dialog "the copy in another folder"
dialog_part "$work/schedule-other-program.png" ProgramNoteLabel "$work/note-other-program.png"
has_marks "$work/note-other-program.png" || {
  echo "check-real-window: opened from $second_exe, the dialog does not say that the task starts" \
    "another program (see $work/schedule-other-program.png)" >&2
  exit 1
}
dialog_part "$work/schedule-first-done.png" ProgramEdit "$work/program-first.png"
dialog_part "$work/schedule-other-program.png" ProgramEdit "$work/program-other.png"
same_picture "$work/program-first.png" "$work/program-other.png" || {
  echo "check-real-window: opened from $second_exe, the dialog does not show $first_exe as the task's" \
    "program (see $work/schedule-other-program.png)" >&2
  exit 1
}
# Wine gives no schedule back, so none is ticked: 毎日 again, as a user would.
click_dialog RadioButton2                      # 毎日
click_dialog Button1                           # 登録
wait_until task_or_box task_names "$task" "$second_exe" || true
in_dialog "登録 in the copy in another folder"
task_names "$task" "$second_exe" ||
  { echo "check-real-window: 登録 did not point the task at $second_exe:" >&2; task_xml "$task" >&2; exit 1; }
if ! diff -u "$work/task-first.xml" <(without_command "$task") >"$work/task.diff"; then
  echo "check-real-window: 登録 in the copy in another folder changed more than the task's program:" >&2
  cat "$work/task.diff" >&2
  exit 1
fi
picture_settled "$work/schedule-second-done.png" ||
  { echo "check-real-window: after 登録 in the copy the dialog never settled" >&2; exit 1; }
dialog_part "$work/schedule-second-done.png" ProgramNoteLabel "$work/note-second-done.png"
! has_marks "$work/note-second-done.png" ||
  { echo "check-real-window: after 登録 the dialog still has a note (see $work/schedule-second-done.png)" >&2; exit 1; }
close_dialog
close_program

rm -rf "$first"
start_copy "$second_exe" first-deleted
open_schedule first-deleted
in_dialog "the copy, the first folder deleted"
dialog_part "$work/schedule-first-deleted.png" ProgramNoteLabel "$work/note-first-deleted.png"
! has_marks "$work/note-first-deleted.png" || {
  echo "check-real-window: with the first folder deleted the dialog has a note" \
    "(see $work/schedule-first-deleted.png)" >&2
  exit 1
}
dialog_part "$work/schedule-first-deleted.png" StateLabel "$work/state-first-deleted.png"
same_picture "$work/state-registered.png" "$work/state-first-deleted.png" || {
  echo "check-real-window: with the first folder deleted the dialog does not show the task registered" \
    "(see $work/schedule-first-deleted.png)" >&2
  exit 1
}
dialog_part "$work/schedule-second-done.png" ProgramEdit "$work/program-second.png"
dialog_part "$work/schedule-first-deleted.png" ProgramEdit "$work/program-first-deleted.png"
if ! same_picture "$work/program-second.png" "$work/program-first-deleted.png" ||
  same_picture "$work/program-first.png" "$work/program-first-deleted.png"; then
  echo "check-real-window: with the first folder deleted the dialog does not show $second_exe as the" \
    "task's program (see $work/schedule-first-deleted.png)" >&2
  exit 1
fi
click_dialog Button2                           # 解除
wait_until task_or_box no_task || true
in_dialog "解除 in the copy"
no_task || { echo "check-real-window: 解除 in the copy left the task:" >&2; task_files >&2; exit 1; }
close_dialog
close_program
export_registry "$work/registry-after.reg"
if ! diff -u "$work/registry-before.reg" "$work/registry-after.reg" >"$work/registry.diff"; then
  echo "check-real-window: the program changed the registry:" >&2
  head -n 40 "$work/registry.diff" >&2
  exit 1
fi
echo "check-real-window: a file picked in the system's dialog; backup.bat written by clicks, run by cmd," \
  "copied; a plan opened by argument and by the menu saved back unchanged; 予約 registered it in" \
  "wine's Task Scheduler, showed it registered, removed it; closing over a pair not saved asked;" \
  "a copy in another folder said the task starts another program and took it over with 登録;" \
  "the registry as it was; screenshots $shot, $work/schedule-done.png, $work/schedule-other-program.png"
