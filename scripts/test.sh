#!/usr/bin/env bash
# Sets up a Debian machine (once) and runs every test of ホルミナ: the form
# checks (clang-format, shellcheck), the native build's suites, then each
# further stage (scripts/stages/*.sh) in name order. Any failure fails the run.
# shellcheck source=strict.sh
. "$(dirname "${BASH_SOURCE[0]}")/strict.sh"
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh --test

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

run_all() {
  # Warnings fail the run: our own code builds without any.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHORUMINA_WERROR=ON >/dev/null
  # First, so that a slip of form fails the run in seconds, not after the builds.
  echo "== format and shell scripts"
  cmake --build build --target format-check shellcheck

  echo "== native build and tests"
  cmake --build build -j "$jobs"
  ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

  for stage in scripts/stages/*.sh; do
    [ -e "$stage" ] || continue
    echo "== $(basename "$stage" .sh)"
    bash "$stage"
  done
}

log=$(mktemp)
trap 'rm -f "$log"' EXIT
run_all 2>&1 | tee "$log"
# One closing line for the whole run: the CTest cases of every suite.
passed=$(grep -oE '0 tests failed out of [0-9]+' "$log" | awk '{n += $NF} END {print n + 0}')
echo "all suites: $passed passed, 0 failed"
