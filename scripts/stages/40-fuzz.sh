#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz) and runs each one
# briefly from a copy of its committed seed corpus (fuzz/corpus/<target>/), so
# the repository stays as it is. A crash, a leak, a sanitizer finding or a
# failed check fails the stage; the input behind it is kept in
# build-fuzz/findings/<target>/ for replay (build-fuzz/fuzz/<target> <file>).
# shellcheck source=../strict.sh
. "$(dirname "${BASH_SOURCE[0]}")/../strict.sh"
cd "$(dirname "$0")/../.."

seconds=${FUZZ_SECONDS:-20}   # per target
jobs=$(nproc)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHORUMINA_FUZZ=ON -DHORUMINA_WITH_GUI=OFF >/dev/null

targets=()
for dir in fuzz/corpus/*/; do
  targets+=("$(basename "$dir")")
done
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

failed=()
for target in "${targets[@]}"; do
  findings="build-fuzz/findings/$target"
  mkdir -p "$findings" "$work/$target"
  cp -R "fuzz/corpus/$target/." "$work/$target/"
  echo "-- $target: ${seconds}s from $(find "fuzz/corpus/$target" -type f | wc -l) seeds"
  if ! "build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$work/$target" \
        >"$work/$target.log" 2>&1; then
    tail -n 60 "$work/$target.log"
    failed+=("$target")
  else
    grep -E '^stat::number_of_executed_units|^Done' "$work/$target.log" || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "40-fuzz: failed: ${failed[*]} (inputs in build-fuzz/findings/)" >&2
  exit 1
fi
