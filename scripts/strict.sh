# shellcheck shell=bash
# Sourced first by every script here: stop at the first command that fails,
# in a pipeline too, and say which and where. Without the line, a run that
# stops inside a command substitution or a function ends with no word at all.
set -Eeuo pipefail
# Only the script's own shell speaks: a command substitution or subshell that
# fails is reported once, by the command that holds it.
report_failure() {  # STATUS
  [ "$BASHPID" = "$$" ] || return 0
  echo "${BASH_SOURCE[1]##*/}: line ${BASH_LINENO[0]}: $BASH_COMMAND (status $1)" >&2
}
trap 'report_failure $?' ERR
