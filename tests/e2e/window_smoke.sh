#!/usr/bin/env bash
# Plays the demo in a real SDL window (needs an X server: scripts/test.sh runs
# this under Xvfb), compares a screenshot of the window with the headless
# frame of the same game (which must show a picture, not black), closes the
# window and checks the settings written back.
#   window_smoke.sh PROGRAM DEMO_DIR
set -euo pipefail
program=$1
demo=$2
if [ -z "${DISPLAY:-}" ]; then
  echo "window_smoke: no X display" >&2
  exit 1
fi
work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work
# A test machine has no sound card: SDL's dummy output stands in for one, so
# the start does not stop at the no-sound question.
export SDL_AUDIODRIVER=dummy
mkdir -p "$work/game"
cp -r "$demo"/. "$work/game"
rm -f "$work/game/QUELB.SAV" "$work/game/QUELB.SAV.lock"
printf 'COMPANY=Tessaramune Smoke\r\nKEY=Demo\r\n' >> "$work/game/QUELB.SUF"
"$program" --install "$work/game" >/dev/null

# What the window should show: the headless frame once the demo rests on its
# first message (the title dissolves in for 1 s and stays 1.5 s, then the
# prologue's picture wipes in for 0.8 s).
"$program" --headless --run-for 6000 --screenshot "$work/headless.png" "$work/game"
brightest=$(convert "$work/headless.png" -format '%[fx:maxima]' info:)
awk -v m="$brightest" 'BEGIN { exit !(m > 0) }' || { echo "window_smoke: the headless frame is black" >&2; exit 1; }

"$program" "$work/game" >"$work/program.log" 2>&1 &
pid=$!
wid=""
# A loaded machine can take a while to bring up the first window.
for _ in $(seq 1 300); do
  wid=$(xdotool search --class tessaramune 2>/dev/null | tail -1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "window_smoke: no window appeared" >&2; cat "$work/program.log" >&2; exit 1; }
sleep 6
geometry=$(xwininfo -id "$wid" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$geometry" = "800x600" ] || { echo "window_smoke: client area is $geometry" >&2; exit 1; }
import -window "$wid" "$work/window.png"
differing=$(compare -metric AE "$work/window.png" "$work/headless.png" null: 2>&1 || true)
[ "$differing" = "0" ] || { echo "window_smoke: $differing pixels differ from the headless frame" >&2; exit 1; }

# SDL turns SIGTERM into a quit request: the program's normal close path.
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "window_smoke: exit status $status" >&2; exit 1; }
key=$(ls "$XDG_CONFIG_HOME"/tessaramune/*.key)
grep -q '^usersetup=bin:' "$key" || { echo "window_smoke: UserSetup not written back" >&2; exit 1; }
grep -q '^wndpos=bin:' "$key" || { echo "window_smoke: WndPos not written back" >&2; exit 1; }
echo "window_smoke: ok"
