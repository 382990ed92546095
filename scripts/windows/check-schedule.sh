#!/usr/bin/env bash
# ホルミナ as a Windows program in a real window: 予約 registered. The program
# is started with a saved plan; 予約, 毎日 (22:00), 登録, and wine's Task
# Scheduler must then hold one task in the folder ホルミナ that names the
# plan's full path. Opened again, the dialog must show another state line
# than before 登録 (the two pictures are compared there); 解除 must leave no
# task. Leaves the dialog just registered, schedule-done.png, in the work
# folder.
# Usage: check-schedule.sh BIN_FOLDER WORK_FOLDER
# shellcheck source=../strict.sh
. "$(dirname "${BASH_SOURCE[0]}")/../strict.sh"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"
check="check-schedule"

begin_real_window "$1" "$2" with-task-scheduler
plan=$drive_c/horumina-check/plans/plan.bat
write_plan "$plan"
plan_windows=$(winepath -w "$plan")
no_task || fail "a task was there before 予約"

deploy_copy "$drive_c/horumina-check/program"
start_program plan "$(winepath -w "$drive_c/horumina-check/program/horumina.exe")" "$plan_windows"
open_schedule before
in_dialog "opening"
register_daily "登録"
task_text=$(task_xml "$task")
grep -qF "$plan_windows" <<<"$task_text" || { echo "$task_text" >&2; fail "the task does not name $plan_windows"; }
# The dialog as the user sees it once 登録 is done (the README's picture).
picture_settled "$work/schedule-done.png" || fail "after 登録 the dialog never settled"
close_dialog

open_schedule registered
in_dialog "opening again"
dialog_part "$work/schedule-before.png" StateLabel "$work/state-before.png"
dialog_part "$work/schedule-registered.png" StateLabel "$work/state-registered.png"
! same_picture "$work/state-before.png" "$work/state-registered.png" ||
  fail "opened again, the dialog shows the state it showed before 登録"
click_dialog Button2                           # 解除
wait_until task_or_box no_task || true
in_dialog "解除"
no_task || { task_files >&2; fail "解除 left the task (above)"; }
close_dialog
close_program at-once

end_real_window
echo "$check: 予約 registered the plan in wine's Task Scheduler, showed it registered, removed it;" \
  "the registry as it was; picture $work/schedule-done.png"
