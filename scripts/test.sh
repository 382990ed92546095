#!/usr/bin/env bash
# Sets up a Debian machine (once) and runs every test of ホルミナ: the native
# build's suites, then each further stage (scripts/stages/*.sh) in name order.
# Any failing test fails the whole run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh --test

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== native build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

for stage in scripts/stages/*.sh; do
  [ -e "$stage" ] || continue
  echo "== $(basename "$stage" .sh)"
  bash "$stage"
done
