#!/usr/bin/env bash
# Shows Japanese message boxes in a real window (needs an X server: scripts/test.sh
# runs this under Xvfb, without a window manager), checks in a screenshot that
# their text is drawn, answers each by a key, and checks that the game's window
# is active again after it. Without an X display it reports itself skipped (77).
#   message_box_window.sh PROBE
set -euo pipefail
probe=$1
. "$(dirname "$0")/x_test_common.sh" message_box_window

# kind caption keys expected: the box's text must show, and the keys must give the answer.
check() {
  local kind=$1 caption=$2 keys=$3 expected=$4
  "$probe" "$kind" "$caption" $'セーブに失敗しました。\n二行目も折り返さずに表示されます。' >"$work/answer" 2>"$work/probe.log" &
  pid=$!
  local id="" tries=0
  # xdotool cannot match a UTF-8 name; the window tree shows it as it is.
  while [ -z "$id" ]; do
    id=$(xwininfo -root -tree | grep -F "\"$caption\":" | awk '{ print $1 }' | head -n 1 || true)
    tries=$((tries + 1))
    [ "$tries" -le 600 ] || fail "$caption: no box appeared"
    [ -n "$id" ] || sleep 0.1
  done
  # The first draw follows the map; give it a moment.
  sleep 0.5
  timeout 30 import -window "$id" "$work/box.png" || fail "$caption: no screenshot"
  # Two lines of 16-pixel text from (24, 24): dark pixels must cover a fair part of that band.
  local ink
  ink=$(convert "$work/box.png" -crop 300x40+24+24 +repage -colorspace Gray -threshold 50% -negate -format '%[fx:mean]' info:)
  awk -v ink="$ink" 'BEGIN { exit !(ink > 0.05) }' || fail "$caption: the text is not drawn (ink $ink)"
  timeout 10 xdotool mousemove --window "$id" 5 5
  # Keys go where the pointer is (no window manager): to the box.
  for key in $keys; do timeout 10 xdotool key "$key"; done
  timeout 30 tail --pid="$pid" -f /dev/null || fail "$caption: the box did not close on $keys"
  wait "$pid" || fail "$caption: the probe failed: $(cat "$work/probe.log")"
  pid=""
  local answer state
  { read -r answer; read -r state; } <"$work/answer"
  [ "$answer" = "$expected" ] || fail "$caption: $keys answered $answer, expected $expected"
  # No window manager gives the focus back: the game's window must have it again, or the game stays paused.
  [ "$state" = "active" ] || fail "$caption: after the box the game's window is $state"
  echo "message_box_window: $caption: ink $ink, $keys -> $expected, the game's window active again"
}

check okcancel "確認 一" Return OK
check okcancel "確認 二" "Right Return" Cancel
check yesno "確認 三" Escape No
check ok "確認 四" space OK
