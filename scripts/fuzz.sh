#!/usr/bin/env bash
# Runs one fuzz target under libFuzzer for a while, starting from its seed corpus.
#   scripts/fuzz.sh NAME [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1
seconds=${2:-60}
build=${TM_FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTM_FUZZ=ON -DTM_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "fuzz_$name" "replay_$name"
corpus="$build/corpus/$name"
"$build/fuzz/replay_$name" --write-seeds "$corpus"
"$build/fuzz/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "$corpus"
