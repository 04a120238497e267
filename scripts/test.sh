#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test: unit and
# end-to-end tests, the fuzz corpora replays, and the real-window smoke test
# under Xvfb. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
build=${TM_BUILD_DIR:-build}
jobs=$(nproc)
status=0
# The window test needs an X display of its own; the rest run after it.
(cd "$build" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -L window) || status=1
(cd "$build" && ctest --output-on-failure -j "$jobs" -LE window) || status=1
exit $status
