# What the real-window tests share: they skip (77) without a reachable X display,
# work in a folder that goes with them, and fail with what the program logged.
#   . x_test_common.sh NAME
name=$1
SKIP=77
if [ -z "${DISPLAY:-}" ] || ! timeout 10 xwininfo -root >/dev/null 2>&1; then
  echo "$name: skipped: no X display${DISPLAY:+ reachable at $DISPLAY}"
  exit $SKIP
fi
work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "$name: $*" >&2
  if [ -f "$work/program.log" ]; then sed 's/^/  program: /' "$work/program.log" >&2; fi
  exit 1
}
