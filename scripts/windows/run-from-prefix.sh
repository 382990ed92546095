#!/bin/sh
# Runs a Windows suite from a copy of it inside the prefix's C: drive, with
# the libraries and the probe that lie beside it: 予約 refuses a program
# below a folder whose entries others may rename, and the build may lie
# anywhere on the host (below /tmp wine lets every account do that: it has
# no sticky folders). Every argument that names a .exe is the suite.
#   run-from-prefix.sh EMULATOR... SUITE.exe ARGUMENTS...
set -eu
dir=$WINEPREFIX/drive_c/horumina-suite
rm -rf "$dir"
mkdir -p "$dir"
count=$#
for argument in "$@"; do
  case $argument in
    *.exe)
      from=$(dirname "$argument")
      for beside in "$from"/*.dll "$from"/horumina_schedule_probe.exe; do
        [ -e "$beside" ] && cp "$beside" "$dir/"
      done
      cp "$argument" "$dir/"
      argument=$dir/$(basename "$argument")
      ;;
  esac
  set -- "$@" "$argument"
done
shift "$count"
exec "$@"
