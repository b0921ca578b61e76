#!/usr/bin/env bash
# Installs the packages, builds everything and runs every test: the unit and end-to-end tests of
# the normal build, then the unit tests and the end-to-end tests (the real app and the stand-in game
# built with them) again under AddressSanitizer with UndefinedBehaviorSanitizer, and the threaded
# unit tests under ThreadSanitizer. All tests run inside a fresh network namespace
# (tools/in-isolated-net.sh): some open sockets and broadcast.
#   --quick   only the normal build's tests
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/session-env.sh
quick=false
[[ ${1:-} == --quick ]] && quick=true
jobs=$(nproc)
# Each step says how long the run has taken so far: CI has a time limit.
stage() { echo "== $1 (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"; }

bash tools/build.sh

stage "format of the C++ sources (.clang-format)"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

tools/in-isolated-net.sh ctest --test-dir build --output-on-failure --timeout 600 -j"$jobs"

if $quick; then exit 0; fi

# The sanitizer builds are for finding faults, not for speed: less optimisation and only the line
# tables of the debug information (enough for the reports' stack traces) build them much faster.
sanitizer_flags="-O1 -g1 -DNDEBUG"

stage "unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$sanitizer_flags" \
  -DVOCARIX_BUILD_BENCH=OFF "-DVOCARIX_SANITIZE=address;undefined" >/dev/null
cmake --build build-asan --target vocarix-core-tests vocarix-engine-tests vocarix-ui-tests vocarix-app-tests \
  vocarix-companion vocarix-game-sim
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  tools/in-isolated-net.sh ctest --test-dir build-asan -L unit --output-on-failure --timeout 600 -j"$jobs"

stage "end-to-end tests against the app built with AddressSanitizer and UndefinedBehaviorSanitizer"
# A sanitizer report aborts the app, which fails the test that started it. The package test checks
# what the normal build installs and packages (the sanitizer build makes no icons and is never shipped).
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  tools/in-isolated-net.sh ctest --test-dir build-asan -L e2e -E '^e2e[.]test_desktop_package$' \
  --output-on-failure --timeout 600

stage "threaded unit tests under ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$sanitizer_flags" \
  -DVOCARIX_BUILD_BENCH=OFF -DVOCARIX_SANITIZE=thread >/dev/null
cmake --build build-tsan --target vocarix-core-tests vocarix-app-tests
# Qt itself is not built with ThreadSanitizer; only tests of our own threads run here.
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  tools/in-isolated-net.sh ctest --test-dir build-tsan -L unit --output-on-failure --timeout 600 -j"$jobs" \
  -R "$(cat tools/tsan-tests.txt | paste -sd'|')"

stage "fuzzers of the parsers of outside input"
bash tools/run-fuzzers.sh 20
stage "all passed"
