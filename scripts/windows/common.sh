# shellcheck shell=bash
# Sourced by the Windows checks. prepare_prefix DIR: a wine prefix of our own,
# made ready for Qt programs; afterwards WINEPREFIX and the other WINE*
# variables name it, and one persistent wine server runs for it until
# stop_wine. start_display: a virtual X display (DISPLAY) until stop_display.
# wait_for_main_window: the X window of ホルミナ's main window, once shown.
# fresh_work_folder DIR: DIR emptied, with a HOME of its own (and its Desktop).
# Below them, what the checks of the program in a real window share (the
# layout of the windows' controls, starting and closing the program, the 予約
# dialog, wine's Task Scheduler), each part with its own notes.
# A script that sources this file starts again first without address
# randomisation (fixed-layout.sh), unless it already runs so.

# shellcheck source=fixed-layout.sh
. "$(dirname "${BASH_SOURCE[0]}")/fixed-layout.sh"

prepare_prefix() {
  export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=-all
  # No install prompts for Mono or Gecko: nothing here needs them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$WINEPREFIX"
  # The prefix first, the persistent server after it: the other way round has
  # left a prefix where every start waited ten seconds for its services.
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -p </dev/null >/dev/null 2>&1 || true
  if [ ! -f "$WINEPREFIX/.horumina-ready" ]; then
    # A hidden window otherwise waits for a window manager that may not be
    # there; unmanaged windows draw their own frames.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "${HORUMINA_WINE_MANAGED:-N}" /f >/dev/null 2>&1
    # The Japanese font, registered as Windows registers an installed font, so
    # that Qt's Windows font database finds it whatever the host has.
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    mkdir -p "$fonts"
    cp /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf "$fonts/"
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
      /v 'IPAPGothic (TrueType)' /d ipagp.ttf /f >/dev/null 2>&1
    # Wine's own captions (title bars, when it draws them) in Japanese too.
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v Tahoma /t REG_MULTI_SZ /d 'ipagp.ttf,IPAPGothic' /f >/dev/null 2>&1
    touch "$WINEPREFIX/.horumina-ready"
  fi
}

# Wine's Task Scheduler service, which Windows runs from its start and wine
# only when asked. In a new prefix the service database stays locked while
# wine's first start finishes (20 s and more on a busy machine): asked again,
# for up to two minutes, until the service runs.
start_task_scheduler() {
  for _ in $(seq 120); do
    case $(wine net start schedule 2>&1 </dev/null) in
      *successfully* | *already*) return 0 ;;
    esac
    sleep 1
  done
  return 1
}

stop_wine() {
  wineserver -k >/dev/null 2>&1 || true
}

start_display() {  # the screen HORUMINA_SCREEN (WIDTHxHEIGHT), 1024x768 unless set
  local display=:$((90 + RANDOM % 400))
  Xvfb "$display" -screen 0 "${HORUMINA_SCREEN:-1024x768}x24" -nolisten tcp >/dev/null 2>&1 &
  HORUMINA_XVFB=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not start on $display" >&2
  return 1
}

stop_display() {
  [ -z "${HORUMINA_XVFB:-}" ] || kill "$HORUMINA_XVFB" 2>/dev/null || true
}

wait_for_main_window() {  # seconds; prints the window id, fails when none
  local window tries=$(($1 * 10))
  for _ in $(seq "$tries"); do
    window=$(xdotool search --onlyvisible --name 'バックアップ自動ファイル作成' 2>/dev/null | head -n1 || true)
    if [ -n "$window" ]; then
      echo "$window"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

fresh_work_folder() {
  rm -rf "$1"
  mkdir -p "$1/home/Desktop"
  export HOME=$1/home
}

# A check's failure, in its own name (`check`), ends it.
fail() {
  echo "${check:-${0##*/}}: $*" >&2
  exit 1
}

# --- Where the windows' controls sit -----------------------------------------
# Read from the layout that the build took from the Windows program's own
# windows (bench/FormLayout.h, written beside the programs as
# form-layout.tsv), never from the C++ that builds them. use_layout
# BIN_FOLDER, then control_box WINDOW CONTROL sets `box` to the control's
# left, top, width and height in its window's client area and `box_class`
# to its class: the window's controls are named as their members (Form1's
# Button9, Form4's StateLabel).
use_layout() {
  HORUMINA_LAYOUT=$1/form-layout.tsv
  [ -s "$HORUMINA_LAYOUT" ] ||
    fail "no $HORUMINA_LAYOUT: build the target horumina_form_layout of the Windows build"
}

box=()
box_class=""
control_box() {  # WINDOW CONTROL
  local row
  row=$(awk -F'\t' -v window="$1" -v control="$2" '
    $1 == window && $2 == control && $8 == "shown" { print $3, $4, $5, $6, $7; found = 1; exit }
    END { exit !found }' "$HORUMINA_LAYOUT") ||
    fail "$1 shows no control $2 in $HORUMINA_LAYOUT"
  read -r -a box <<<"$row"
  box_class=${box[0]}
  box=("${box[@]:1}")
}

# The point of a control that a user clicks, in its window's client area, in
# `point`: a check box or a radio button on its mark (the rest of such a
# control takes no click), anything else in its middle; or DX DY from the
# control's top left corner, for a place inside it (a row of a tree).
point=()
control_point() {  # WINDOW CONTROL [DX DY]
  control_box "$1" "$2"
  if [ $# -ge 4 ]; then
    point=($((box[0] + $3)) $((box[1] + $4)))
    return
  fi
  point=($((box[0] + box[2] / 2)) $((box[1] + box[3] / 2)))
  case $box_class in QCheckBox | QRadioButton) point[0]=$((box[0] + 8)) ;; esac
}

# The window's client has the layout's size: nothing scrolls, so the places
# of the layout are the places on the screen.
as_laid_out() {  # X_WINDOW WINDOW
  local size
  control_box "$2" "$2"
  size=$(xwininfo -id "$1" | awk -F: '/^ *Width/ { w = $2 + 0 } /^ *Height/ { h = $2 + 0 } END { print w "x" h }')
  [ "$size" = "${box[2]}x${box[3]}" ] ||
    fail "$2 shows a client of $size, laid out for ${box[2]}x${box[3]}: its controls are not where the layout puts them"
}

# --- The program in a real window ----------------------------------------------
# The checks that drive horumina.exe with Qt's windows platform on a virtual
# display, framed by a window manager as on a desktop, one scenario each in a
# prefix of its own. Such a check names itself in `check` and calls
# begin_real_window BIN_FOLDER WORK_FOLDER [with-task-scheduler]; from then on
#   bin, work   the program's folder, and the check's own (prefix, HOME, pictures)
#   drive_c     the prefix's C: drive
#   program     the process of the program that start_program started
#   window      the X window of its main window
#   dialog      the X window of its 予約 dialog, once open_schedule opened it
# end_real_window then checks that the user's registry is as it was before
# the program first started: ホルミナ keeps nothing.
# deploy_copy FOLDER: the program and what it loads, without the suites, as
# a user unpacks it. 予約 refuses a program below a folder whose entries
# others may rename: a copy in the prefix's C: drive, not the build's folder,
# which may lie anywhere on the host (below /tmp wine has no sticky folders).
deploy_copy() {
  mkdir -p "$1"
  find "$bin" -mindepth 1 -maxdepth 1 ! -name '*.exe' -exec cp -r {} "$1/" \;
  cp "$bin/horumina.exe" "$1/"
}

begin_real_window() {
  bin=$(realpath "$1")
  work=$(realpath -m "$2")
  use_layout "$bin"
  fresh_work_folder "$work"
  export HORUMINA_WINE_MANAGED=Y   # openbox frames the window, as a desktop would
  openbox=""
  trap 'stop_wine; [ -z "$openbox" ] || kill "$openbox" 2>/dev/null || true; stop_display' EXIT
  start_display
  openbox >/dev/null 2>&1 &
  openbox=$!
  prepare_prefix "$work/prefix"
  drive_c=$WINEPREFIX/drive_c
  # Wine's Task Scheduler service, for 予約, as Windows runs it from its
  # start: before the registry is read, so that what the service writes for
  # itself is not taken for ホルミナ's.
  if [ "${3:-}" = with-task-scheduler ]; then
    start_task_scheduler || fail "wine's Task Scheduler service did not start"
  fi
  export_registry "$work/registry-before.reg"
}

end_real_window() {
  export_registry "$work/registry-after.reg"
  if ! diff -u "$work/registry-before.reg" "$work/registry-after.reg" >"$work/registry.diff"; then
    head -n 40 "$work/registry.diff" >&2
    fail "the program changed the registry (above)"
  fi
}

# The user's part of the registry, exported as text, leaving out what wine's
# own parts write for themselves on first use, as Windows has it from its
# installation: user32's mouse settings under Software\Wine, and the empty
# Explorer\Advanced key that wine's open-file dialog makes when it looks for
# Explorer's settings.
export_registry() {  # FILE
  wine regedit /E "$(winepath -w "$1.utf16")" HKEY_CURRENT_USER >/dev/null 2>&1
  [ -s "$1.utf16" ] || fail "regedit exported nothing"
  iconv -f UTF-16LE -t UTF-8 "$1.utf16" | tr -d '\r' | awk '
    /^\[/ { skip = ($0 ~ /^\[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters/) ||
                    ($0 == "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced]") }
    !skip' >"$1"
}

# A plan from another hand, as ホルミナ opens it: a header, a pause, Japanese
# in Shift-JIS, no final line break.
write_plan() {  # FILE
  mkdir -p "$(dirname "$1")"
  printf '@echo off\r\nXCOPY "C:\\\x83\x66\x81\x5B\x83\x5E" "D:\\x" /D /C /S /I\r\nPAUSE\r\nREM end' >"$1"
}

# Starts a horumina.exe (by its Windows path where a task is to name it, as
# Explorer starts it: the task then names C:, not the drive that wine gives
# the Linux root) and waits for its main window, laid out as the layout says.
start_program() {  # WHAT PROGRAM [ARGUMENT...]
  local what=$1
  shift
  wine "$@" >"$work/horumina-$what.log" 2>&1 &
  program=$!
  window=$(wait_for_main_window 30) || {
    cat "$work/horumina-$what.log" >&2
    fail "the main window never appeared ($what)"
  }
  sleep 1   # let the first paint and the folder tree settle
  as_laid_out "$window" Form1
}

click_main() {  # CONTROL [DX DY]: a click on a control of the main window
  control_point Form1 "$@"
  xdotool mousemove --window "$window" "${point[0]}" "${point[1]}" click 1
  sleep 0.3
}

type_into() {  # CONTROL TEXT: replaces a field's text of the main window, as a user would
  click_main "$1"
  xdotool key --window "$window" ctrl+a
  xdotool type --delay 30 --window "$window" "$2"
  sleep 0.3
}

# The window that is active once it is not the main window (a box or a
# dialog over it), within SECONDS; fails when none comes.
window_over_main() {  # SECONDS
  local active
  for _ in $(seq $(($1 * 10))); do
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
# out (a file dialog's history) has had its chance: "at-once" with nothing
# to lose, "unsaved" over a pair not saved, where the question that comes is
# answered はい (Shift+Tab from いいえ, the default).
close_program() {  # at-once|unsaved
  # The window as it is now (wine may have made its X window anew), made
  # active, and Alt+F4 as a user presses it: the window manager asks it to close.
  window=$(wait_for_main_window 10) || fail "no main window to close"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key alt+F4
  if [ "$1" = unsaved ]; then
    window_over_main 5 >/dev/null || fail "closing over a pair not saved asked nothing"
    sleep 0.5
    xdotool key shift+Tab space
  fi
  for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  if kill "$program" 2>/dev/null; then
    fail "the program did not end on Alt+F4"
  fi
  wait "$program" 2>/dev/null || true
}

# Waits up to 30 s for a condition (a command) to hold.
wait_until() {
  for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done
  return 1
}

# --- The 予約 dialog --------------------------------------------------------------
# Qt's labels give xdotool no text: what the dialog says is read from its
# pictures, cut at the places of the layout, and each step waits for what it
# causes (the task's file, the picture settling) rather than for a fixed time.
schedule_dialog() {  # prints the 予約 dialog's window id once it shows
  local found
  for _ in $(seq 300); do
    found=$(xdotool search --onlyvisible --name '予約 - 自動で実行する' 2>/dev/null | head -n1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
dialog_gone() { [ -z "$(xdotool search --onlyvisible --name '予約 - 自動で実行する' 2>/dev/null || true)" ]; }
dialog_active() { [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$dialog" ]; }

picture_settled() {  # FILE: takes the dialog's picture until two in a row are the same
  local previous="" current
  for _ in $(seq 50); do
    import -window "$dialog" "$1.new.png" 2>/dev/null || { sleep 0.2; continue; }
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

open_schedule() {  # WHAT: presses 予約 and takes the dialog's picture, schedule-WHAT.png
  window=$(wait_for_main_window 10) || fail "no main window for 予約"
  click_main Button9                           # 予約
  dialog=$(schedule_dialog) || fail "予約 opened no dialog ($1)"
  as_laid_out "$dialog" Form4
  wait_until dialog_active || fail "the 予約 dialog never took the focus ($1)"
  picture_settled "$work/schedule-$1.png" || fail "the 予約 dialog never settled ($1)"
}

click_dialog() {  # CONTROL: a click on a control of the 予約 dialog
  control_point Form4 "$1"
  xdotool mousemove --window "$dialog" "${point[0]}" "${point[1]}" click 1
}

in_dialog() {  # WHAT: the dialog, not an error box, is the active window
  if ! dialog_active; then
    import -window root "$work/schedule-failed.png"
    fail "$1: a box stands over the 予約 dialog (see $work/schedule-failed.png)"
  fi
}

close_dialog() {
  click_dialog Button3                         # 閉じる
  wait_until dialog_gone || fail "閉じる left the 予約 dialog open"
}

dialog_part() {  # PICTURE CONTROL OUT: the part of a picture of the dialog where the control sits
  control_box Form4 "$2"
  convert "$1" -crop "${box[2]}x${box[3]}+${box[0]}+${box[1]}" +repage "$3"
}
same_picture() { cmp -s <(convert "$1" rgb:-) <(convert "$2" rgb:-); }
# Any mark at all: a note where the picture is more than one flat colour.
has_marks() { [ "$(convert "$1" -format %k info:)" -gt 1 ]; }

# --- Wine's Task Scheduler ----------------------------------------------------------
# The tasks of the folder ホルミナ, one file each.
task_files() { find "$drive_c/windows/system32/tasks/ホルミナ" -type f 2>/dev/null | sort; }
has_task() { [ -n "$(task_files)" ]; }
no_task() { [ -z "$(task_files)" ]; }
# A refusal or a failure shows a box over the dialog instead: waiting on the
# task scheduler's folder ends as soon as that box is active.
task_or_box() { "$@" || ! dialog_active; }

register_daily() {  # WHAT: 毎日 and 登録 in the open dialog; `task` is then the one task there
  local registered
  click_dialog RadioButton2                    # 毎日 (the time stays at 22:00)
  click_dialog Button1                         # 登録
  wait_until task_or_box has_task || true
  in_dialog "$1"
  mapfile -t registered < <(task_files)
  [ "${#registered[@]}" = 1 ] || fail "$1 left ${#registered[@]} tasks"
  # shellcheck disable=SC2034 # the checks' own
  task=${registered[0]}
}

# The task's XML. Windows keeps it in UTF-16, wine 8 in UTF-8 with a byte
# order mark: read as its mark says.
task_xml() {  # FILE
  if [ "$(head -c 2 "$1" | od -An -tx1 | tr -d ' ')" = fffe ]; then
    iconv -f UTF-16 -t UTF-8 "$1"
  else
    sed '1s/^\xEF\xBB\xBF//' "$1"
  fi
}

# The task's program as the program reads it: its action's Command, or
# where that is empty (wine keeps no action) the task's Source. Windows
# escapes the XML's marks; wine writes them as they are.
task_command() {  # FILE
  local xml found
  xml=$(task_xml "$1")
  found=$(sed -n 's:.*<Command>\(.*\)</Command>.*:\1:p' <<<"$xml"
          sed -n 's:.*<Source>\(.*\)</Source>.*:\1:p' <<<"$xml")
  grep -m1 . <<<"$found" |
    sed -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e "s/&apos;/'/g" -e 's/&amp;/\&/g'
}
task_names() { [ "$(task_command "$1")" = "$2" ]; }  # FILE PROGRAM
