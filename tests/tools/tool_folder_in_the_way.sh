#!/usr/bin/env bash
# A tool whose output folder cannot be made (a file stands in its place) says so
# and exits with status 1; it does not abort.
#   tool_folder_in_the_way.sh TOOL ARGUMENT... (the word "blocked/" starts the output path)
set -uo pipefail
. "$(dirname "$0")/tool_test_common.sh"
: >blocked
printf 'start:\n    end\n' >start.txt
status=0
"$tool" "$@" 2>err.txt || status=$?
if [ "$status" -ne 1 ]; then echo "$name $*: exit status $status, not 1: $(cat err.txt)" >&2; exit 1; fi
if ! grep -q "^$name: cannot make the folder blocked" err.txt; then echo "$name $*: said $(cat err.txt)" >&2; exit 1; fi
echo "$name: the folder in the way is told"
