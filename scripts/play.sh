#!/usr/bin/env bash
# Installs what is missing, builds, and plays a game in a real window:
# the bundled demo game unless a game folder is given.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
build=${TM_BUILD_DIR:-build}
if [ $# -eq 0 ]; then
  set -- "$build/demo"
fi
exec "$build/app/tessaramune" "$@"
