#!/usr/bin/env bash
# Runs one fuzz target under libFuzzer for a while, starting from its seed corpus.
#   scripts/fuzz.sh NAME [SECONDS [LIBFUZZER_OPTION...]]
# TM_FUZZ_BUILD_DIR picks the build folder (build-fuzz), TM_FUZZ_JOBS the build's jobs (all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))
build=${TM_FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTM_FUZZ=ON -DTM_BENCH=OFF >/dev/null
cmake --build "$build" -j "${TM_FUZZ_JOBS:-$(nproc)}" --target "fuzz_$name" "replay_$name"
corpus="$build/corpus/$name"
"$build/fuzz/replay_$name" --write-seeds "$corpus"
# A sanitizer report ends the run with its stack, as a crash does.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1}
# Leaks are caught too, but for the known ones inside the libraries (scripts/fuzz_leaks.supp).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(pwd)/scripts/fuzz_leaks.supp}
"$build/fuzz/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "$@" "$corpus"
