#!/usr/bin/env bash
# Plays the demo in a real SDL window (needs an X server: scripts/test.sh runs
# this under Xvfb), waits until the window shows the headless frames of the same
# game (the title screen, then after a click on its start button the first
# message in full; neither may be black), switches to full screen and back
# with Alt+Enter, closes the window and checks the settings written back. Without an X display it reports itself skipped (77).
#   window_smoke.sh PROGRAM DEMO_DIR
set -euo pipefail
program=$1
demo=$2
# How long the window may take to come to rest on the demo's first message: a
# machine busy with the rest of the test suite is slow to draw.
SETTLE_LIMIT_S=${TM_SMOKE_SETTLE_LIMIT_S:-120}
. "$(dirname "$0")/x_test_common.sh" window_smoke
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work
# A test machine has no sound card: SDL's dummy output stands in for one, so
# the start does not stop at the no-sound question.
export SDL_AUDIODRIVER=dummy
mkdir -p "$work/game"
cp -r "$demo"/. "$work/game"
rm -f "$work/game/QUELB.SAV" "$work/game/QUELB.SAV.lock"
# Every step is bounded, so a hang says where it was rather than running into the test's time limit.
STEP_LIMIT_S=120
timeout "$STEP_LIMIT_S" "$program" --install "$work/game" >/dev/null || fail "--install failed or hung (status $?)"

# What the window should show: the headless frames of the demo's title screen
# (it has come in and waits for its buttons) and, after its start button is
# pressed, of the first message shown in full up to its click wait (the
# prologue's picture wipes in for 0.8 s, then the text comes at the configured
# speed).
START_X=400 START_Y=262
timeout "$STEP_LIMIT_S" "$program" --headless --run-for 6000 --screenshot "$work/title.png" "$work/game" \
  2>"$work/headless.log" || { s=$?; cat "$work/headless.log" >&2; fail "the headless run to the title failed (status $s)"; }
printf '4000 click %d %d\n' "$START_X" "$START_Y" >"$work/start.txt"
timeout "$STEP_LIMIT_S" "$program" --headless --input "$work/start.txt" --run-for 14000 \
  --screenshot "$work/headless.png" "$work/game" 2>"$work/headless.log" ||
  { s=$?; cat "$work/headless.log" >&2; fail "the headless run to the first message failed (status $s)"; }
echo "window_smoke: the headless frames are made"
brightest=$(timeout 30 convert "$work/headless.png" -format '%[fx:maxima]' info:)
awk -v m="$brightest" 'BEGIN { exit !(m > 0) }' || fail "the headless frame is black"
read -r root_w root_h < <(timeout 10 xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')

# The window the program shows now, as "ID X Y WIDTH HEIGHT": SDL may replace
# its first window, so the search is made afresh each time and takes a mapped
# window of the given size.
shown_window() {
  local id
  for id in $(timeout 10 xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
    timeout 10 xwininfo -id "$id" 2>/dev/null |
      awk -v id="$id" -v want_w="$1" -v want_h="$2" '
        /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2}
        END { if (w == want_w && h == want_h) { print id, x, y, w, h; found = 1 } exit !found }' && return 0
  done
  return 1
}
# Waits up to 20 s for a window of the given size at the given place.
wait_for_window() {
  local _ i at_x at_y
  for i in $(seq 1 80); do
    if read -r _ at_x at_y _ < <(shown_window "$1" "$2") && [ "$at_x" -eq "$3" ] && [ "$at_y" -eq "$4" ]; then
      return 0
    fi
    sleep 0.25
  done
  return 1
}

# Waits until the window shows the given headless frame; sets wid, x, y and matched.
wait_for_frame() {
  local frame=$1 differing="no window"
  matched=""
  while [ "$(since "$start" | cut -d. -f1)" -lt "$SETTLE_LIMIT_S" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before its window showed the demo"
    if read -r wid x y _ < <(shown_window 800 600); then
      # A capture only holds what is on screen: the whole client area must be there.
      if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + 800)) -gt "$root_w" ] || [ $((y + 600)) -gt "$root_h" ]; then
        differing="the client area at $x,$y is not wholly on the ${root_w}x${root_h} screen"
      elif timeout 30 import -window "$wid" "$work/window.png" 2>/dev/null; then
        differing=$(timeout 30 compare -metric AE "$work/window.png" "$frame" null: 2>&1 || true)
        if [ "$differing" = "0" ]; then
          matched=$(since "$start")
          return 0
        fi
        differing="$differing pixels differ from the headless frame"
      fi
    fi
    sleep 0.25
  done
  fail "after ${SETTLE_LIMIT_S} s: $differing ($(basename "$frame"))"
}

start=$(now)
"$program" "$work/game" >"$work/program.log" 2>&1 &
pid=$!
wait_for_frame "$work/title.png"
echo "window_smoke: the window showed the title screen ${matched} s after the start"
# A press and a release apart, as a player's click: the game sees the button down first.
timeout 10 xdotool mousemove --window "$wid" "$START_X" "$START_Y"
timeout 10 xdotool mousedown 1
sleep 0.2
timeout 10 xdotool mouseup 1
wait_for_frame "$work/headless.png"
echo "window_smoke: the window showed the first message ${matched} s after the start"

# Alt+Enter: the desktop's own full screen (the display lists no 800x600 mode), and back to the same place.
timeout 10 xdotool key alt+Return
wait_for_window "$root_w" "$root_h" 0 0 || fail "Alt+Enter did not cover the ${root_w}x${root_h} desktop"
timeout 10 xdotool key alt+Return
wait_for_window 800 600 "$x" "$y" || fail "the second Alt+Enter did not bring the window back to $x,$y"

# SDL turns SIGTERM into a quit request: the program's normal close path.
kill -TERM "$pid"
# A program that does not leave on the signal fails here, with its log, rather than at the test's time limit.
timeout 30 tail --pid="$pid" -f /dev/null || fail "the program did not end within 30 s of SIGTERM"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
key=$(ls "$XDG_CONFIG_HOME"/tessaramune/*.key)
grep -q '^usersetup=bin:' "$key" || fail "UserSetup not written back"
grep -q '^wndpos=bin:' "$key" || fail "WndPos not written back"
echo "window_smoke: ok"
