#!/usr/bin/env bash
# The whole test suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan). The first finding ends the test
# that made it, and any failing test fails the stage.
# shellcheck source=../strict.sh
. "$(dirname "${BASH_SOURCE[0]}")/../strict.sh"
cd "$(dirname "$0")/../.."

export QT_QPA_PLATFORM=offscreen
# Qt is built without frame pointers: only the slow unwinder gives leak stacks
# deep enough for the Qt-only suppressions to match.
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:fast_unwind_on_malloc=0:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizers/lsan.supp:print_suppressions=0"
jobs=$(nproc)

# The options above are set before the build as well: test discovery runs the
# instrumented test programs at build time.
# The library's own checks too: a read one past the end of a string aborts,
# where the string's terminating NUL would hide it from the sanitizers.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHORUMINA_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS >/dev/null
cmake --build build-asan -j "$jobs"

listed=$(ctest --test-dir build-asan -N | sed -n 's/^Total Tests: //p')
if [ "${listed:-0}" -eq 0 ]; then
  echo "30-sanitize: no tests were discovered in build-asan" >&2
  exit 1
fi
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600
