#!/usr/bin/env bash
# Configures and builds into build/ (or $TM_BUILD_DIR) with all cores.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TM_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTM_WERROR=ON "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
