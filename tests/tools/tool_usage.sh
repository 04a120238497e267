#!/usr/bin/env bash
# A tool asked for help, or given a command line it cannot take, prints its
# usage on standard error, exits non-zero and writes nothing.
#   tool_usage.sh TOOL [BAD_ARGUMENT...]
set -uo pipefail
. "$(dirname "$0")/tool_test_common.sh"
failed=0
check() {
  local status=0
  "$tool" "$@" >out.txt 2>err.txt || status=$?
  local what="$name $*"
  if [ "$status" -eq 0 ]; then echo "$what: exit status 0" >&2; failed=1; fi
  if ! grep -q "^usage: $name" err.txt; then echo "$what: no usage on standard error: $(cat err.txt)" >&2; failed=1; fi
  if [ -s out.txt ]; then echo "$what: wrote on standard output" >&2; failed=1; fi
  rm -f out.txt err.txt
  if [ -n "$(ls -A)" ]; then echo "$what: wrote $(ls -A | tr '\n' ' ')" >&2; failed=1; rm -rf ./* ./.[!.]*; fi
}
check --help
check -h
check --no-such-option
[ "$#" -gt 0 ] && check "$@"
[ "$failed" -eq 0 ] && echo "$name: usage given, nothing written"
exit $failed
