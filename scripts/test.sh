#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test: unit and
# end-to-end tests, the fuzz corpora replays, and the real-window smoke test
# under Xvfb, and the platform boundary check. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
build=${TM_BUILD_DIR:-build}
jobs=$(nproc)
status=0
# Outside platform/ nothing includes a system or third-party header or calls POSIX itself.
scripts/check_layers.sh "$build" || status=1
# The threads of the music player, the movie sound and the CD player under the thread sanitizer.
tsan=${build}-tsan
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTM_TSAN=ON -DTM_BENCH=OFF >/dev/null
cmake --build "$tsan" -j "$jobs" --target sound_tests >/dev/null
TSAN_OPTIONS=halt_on_error=1 "$tsan/tests/sound/sound_tests" --gtest_filter='Bgm*:MoviePlayer*:CdAudio*' --gtest_brief=1 || status=1
# The window test needs an X display of its own; the rest run last, so their summary closes the output.
(cd "$build" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -L window) || status=1
(cd "$build" && ctest --output-on-failure -j "$jobs" -LE window) || status=1
exit $status
