#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (core only, with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a while. A crash, a sanitizer report or a failed
# check stops the run with the input that caused it.
#   usage: tools/run-fuzzers.sh [SECONDS_PER_TARGET]   (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" -DVOCARIX_BUILD_APP=OFF \
  -DVOCARIX_BUILD_TESTS=OFF -DVOCARIX_BUILD_BENCH=OFF -DVOCARIX_BUILD_FUZZ=ON "-DVOCARIX_SANITIZE=address;undefined" \
  "-DCMAKE_CXX_FLAGS=-fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link" >/dev/null
cmake --build build-fuzz --target fuzzers
for source in fuzz/*_fuzzer.cpp; do
  target=$(basename "$source" .cpp)
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  [[ -d fuzz/seeds/$target ]] && cp -n fuzz/seeds/$target/* "$corpus"/
  echo "== $target for ${seconds}s"
  (cd build-fuzz && ./bin/$target -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "corpus/$target" 2>&1 | tail -4)
done
