# Sourced by the tools' command-line tests: takes the tool from the first
# argument and runs in a fresh folder of its own, removed at exit.
tool=$1
shift
name=$(basename "$tool")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
