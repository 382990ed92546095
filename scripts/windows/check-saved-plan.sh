#!/usr/bin/env bash
# ホルミナ as a Windows program in a real window: a saved plan opened again,
# once as the program's argument (a name outside the ANSI code page, so it
# must come through the UTF-16 command line) and once through the summary's
# menu, whose file dialog must carry its own caption; 作成 must write each
# back byte for byte. The program, with nothing to lose, then closes on
# Alt+F4 at once.
# Usage: check-saved-plan.sh BIN_FOLDER WORK_FOLDER
# shellcheck source=../strict.sh
. "$(dirname "${BASH_SOURCE[0]}")/../strict.sh"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
check="check-saved-plan"

begin_real_window "$1" "$2"
plans=$drive_c/horumina-check/plans
plan="$plans/計画-é.bat"
write_plan "$plan"
cp "$plan" "$work/plan-original.bat"
# The same plan under a plain name, for typing into the file dialog.
cp "$plan" "$plans/plan2.bat"
saved_back() {  # FILE WHAT: 作成 must have written FILE again, with its own bytes
  sleep 1
  if ! cmp -s "$1" "$work/plan-original.bat"; then
    od -c "$1" >&2
    fail "$2: the plan was saved back with other bytes (above)"
  fi
  [ "$1" -nt "$work/stamp" ] || fail "$2: 作成 did not write the plan"
}

touch "$work/stamp"
sleep 1
start_program by-argument "$bin/horumina.exe" "$(winepath -w "$plan")"
click_main Button1                             # 作成, back to the opened file
sleep 1
xdotool key Return                             # the box saying where the file went
saved_back "$plan" "opened by argument"

touch "$work/stamp"
sleep 1
control_point Form1 Memo2
xdotool mousemove --window "$window" "${point[0]}" "${point[1]}" click 3   # the summary's menu
sleep 0.5
xdotool key o                                  # バッチファイルを開く(&O)...
sleep 1                                        # the dialog, in the plan's folder, its name field focused
opened=$(window_over_main 5) || fail "バッチファイルを開く opened no dialog"
caption=$(xdotool getwindowname "$opened" 2>/dev/null || true)
[ "$caption" = "バッチファイルを開く" ] || fail "the open-plan dialog is captioned \"$caption\""
xdotool type --delay 30 plan2.bat
xdotool key Return
sleep 1
click_main Button1                             # 作成
sleep 1
xdotool key Return
saved_back "$plans/plan2.bat" "opened through the summary's menu"
close_program at-once

end_real_window
echo "$check: a plan opened by argument and by the summary's menu saved back unchanged;" \
  "the program closed at once with nothing to lose; the registry as it was"
