#!/usr/bin/env bash
# ホルミナ as a Windows program in a real window: 予約 from a copy of the
# program in another folder, as a user has it after moving the folder or
# unpacking a new version beside the old one. The program and what it loads
# are copied into C:\ツール & 試験!\horumina-old and ...\horumina-new, each
# started by its Windows path with a saved plan. The first registers the
# plan. The dialog of the second must say that the task starts another
# program and show the first copy as the task's program; 登録 there must
# point the task at the second copy, leave the rest of the task as it was and
# take the note away. With the first folder deleted, the second copy's dialog
# must show the task registered, its own path and no note; 解除 removes it.
# The note under the task's program is the only place that says so, and
# Qt's labels give no text to xdotool: the note is read from the dialog's
# picture, where any mark at all is a note and none is one flat colour, and
# which program the field names by comparing its pictures: the same path
# draws the same pixels. Leaves the dialog with the note,
# schedule-other-program.png, in the work folder.
# Usage: check-schedule-other-copy.sh BIN_FOLDER WORK_FOLDER
# shellcheck source=../strict.sh
. "$(dirname "${BASH_SOURCE[0]}")/../strict.sh"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
check="check-schedule-other-copy"

begin_real_window "$1" "$2" with-task-scheduler
plan=$drive_c/horumina-check/plans/plan.bat
write_plan "$plan"
plan_windows=$(winepath -w "$plan")
tools="$drive_c/ツール & 試験!"
first=$tools/horumina-old
second=$tools/horumina-new
deploy_copy "$first"
deploy_copy "$second"
first_exe=$(winepath -w "$first/horumina.exe")
second_exe=$(winepath -w "$second/horumina.exe")
# The task without its program: what 登録 from another copy must keep.
without_command() { task_xml "$1" | sed -e 's:<Command>.*</Command>:<Command/>:' -e 's:<Source>.*</Source>:<Source/>:'; }

start_program first "$first_exe" "$plan_windows"
open_schedule first
in_dialog "the first copy"
register_daily "登録 in the first copy"
task_names "$task" "$first_exe" || { task_xml "$task" >&2; fail "the task does not start $first_exe"; }
without_command "$task" >"$work/task-first.xml"
picture_settled "$work/schedule-first-done.png" || fail "after 登録 in the first copy the dialog never settled"
close_dialog
close_program at-once

start_program second "$second_exe" "$plan_windows"
open_schedule other-program
in_dialog "the copy in another folder"
dialog_part "$work/schedule-other-program.png" ProgramNoteLabel "$work/note-other-program.png"
has_marks "$work/note-other-program.png" ||
  fail "opened from $second_exe, the dialog does not say that the task starts another program" \
    "(see $work/schedule-other-program.png)"
dialog_part "$work/schedule-first-done.png" ProgramEdit "$work/program-first.png"
dialog_part "$work/schedule-other-program.png" ProgramEdit "$work/program-other.png"
same_picture "$work/program-first.png" "$work/program-other.png" ||
  fail "opened from $second_exe, the dialog does not show $first_exe as the task's program" \
    "(see $work/schedule-other-program.png)"
# Wine gives no schedule back, so none is ticked: 毎日 again, as a user would.
click_dialog RadioButton2                      # 毎日
click_dialog Button1                           # 登録
wait_until task_or_box task_names "$task" "$second_exe" || true
in_dialog "登録 in the copy in another folder"
task_names "$task" "$second_exe" || { task_xml "$task" >&2; fail "登録 did not point the task at $second_exe"; }
if ! diff -u "$work/task-first.xml" <(without_command "$task") >"$work/task.diff"; then
  cat "$work/task.diff" >&2
  fail "登録 in the copy in another folder changed more than the task's program (above)"
fi
picture_settled "$work/schedule-second-done.png" || fail "after 登録 in the copy the dialog never settled"
dialog_part "$work/schedule-second-done.png" ProgramNoteLabel "$work/note-second-done.png"
! has_marks "$work/note-second-done.png" ||
  fail "after 登録 the dialog still has a note (see $work/schedule-second-done.png)"
close_dialog
close_program at-once

rm -rf "$first"
start_program first-deleted "$second_exe" "$plan_windows"
open_schedule first-deleted
in_dialog "the copy, the first folder deleted"
dialog_part "$work/schedule-first-deleted.png" ProgramNoteLabel "$work/note-first-deleted.png"
! has_marks "$work/note-first-deleted.png" ||
  fail "with the first folder deleted the dialog has a note (see $work/schedule-first-deleted.png)"
dialog_part "$work/schedule-second-done.png" StateLabel "$work/state-second-done.png"
dialog_part "$work/schedule-first-deleted.png" StateLabel "$work/state-first-deleted.png"
same_picture "$work/state-second-done.png" "$work/state-first-deleted.png" ||
  fail "with the first folder deleted the dialog does not show the task registered" \
    "(see $work/schedule-first-deleted.png)"
dialog_part "$work/schedule-second-done.png" ProgramEdit "$work/program-second.png"
dialog_part "$work/schedule-first-deleted.png" ProgramEdit "$work/program-first-deleted.png"
if ! same_picture "$work/program-second.png" "$work/program-first-deleted.png" ||
  same_picture "$work/program-first.png" "$work/program-first-deleted.png"; then
  fail "with the first folder deleted the dialog does not show $second_exe as the task's program" \
    "(see $work/schedule-first-deleted.png)"
fi
click_dialog Button2                           # 解除
wait_until task_or_box no_task || true
in_dialog "解除 in the copy"
no_task || { task_files >&2; fail "解除 in the copy left the task (above)"; }
close_dialog
close_program at-once

end_real_window
echo "$check: a copy in another folder said the task starts another program and took it over with 登録;" \
  "with the first folder gone it showed the task as its own; the registry as it was;" \
  "picture $work/schedule-other-program.png"
