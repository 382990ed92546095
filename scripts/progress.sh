# shellcheck shell=bash
# Sourced by the scripts whose steps run for many minutes, so that a run that
# takes long still says, at least once a minute, what it is doing.
#
# run_with_progress LABEL LOG COMMAND...: COMMAND, with its output into LOG;
# while it runs, every HORUMINA_PROGRESS_SECONDS (60) one line on stderr:
# LABEL, the steps done of all where LOG holds ninja's "[N/M]" lines, and the
# minutes this script has run. Returns COMMAND's status.
#
# ninja_steps LOG: "N/M steps" from the last "[N/M]" that ninja wrote to LOG;
# nothing while there is none.
#
# Lines start with progress_name (the sourcing script's name).

progress_name=$(basename "$0" .sh)

ninja_steps() {
  local last
  # From the end: the log of a large build runs to megabytes.
  last=$(tac "$1" 2>/dev/null | grep -m1 -oE '^\[[0-9]+/[0-9]+\]' || true)
  [ -z "$last" ] || echo "${last//[][]/} steps"
}

progress_line() {  # LABEL LOG
  local steps
  steps=$(ninja_steps "$2")
  echo "$progress_name: $1${steps:+, $steps}, $((SECONDS / 60)) min so far" >&2
}

run_with_progress() {
  local label=$1 log=$2 every=${HORUMINA_PROGRESS_SECONDS:-60}
  shift 2
  "$@" >"$log" 2>&1 &
  local pid=$! next=$((SECONDS + every))
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$SECONDS" -ge "$next" ]; then
      progress_line "$label" "$log"
      next=$((next + every))
    fi
    sleep 1
  done
  wait "$pid"
}
