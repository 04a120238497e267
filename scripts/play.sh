#!/usr/bin/env bash
# Installs what is missing, builds, and plays a game in a real window:
# the bundled demo game unless a game folder is given. A game whose setup file
# names a settings key is installed first, so the player's settings are kept
# from one run to the next; installing again only points the key's folders at
# this copy of the game (a moved checkout still plays) and keeps the settings.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
build=${TM_BUILD_DIR:-build}
program=$build/app/tessaramune
if [ $# -eq 0 ]; then
  set -- "$build/demo"
fi
last=${!#}
# Without a folder the program plays the one it is started in.
if [[ $last == -* ]]; then game=$PWD; else game=$(realpath "$last"); fi

# The value of KEY in the setup file's [StartUpInfo] section.
setup_value() {
  awk -v want="$1" '
    { sub(/\r$/, "") }
    /^\[/ { inside = tolower($0) == "[startupinfo]"; next }
    inside && index($0, "=") { k = substr($0, 1, index($0, "=") - 1); if (tolower(k) == tolower(want)) { print substr($0, index($0, "=") + 1); exit } }
  ' "$game/QUELB.SUF" 2>/dev/null || true
}
# The file a settings key is kept in, named as the program names it.
key_file() {
  local LC_ALL=C path name="" c i
  path=$(printf 'software\\%s\\%s' "$1" "$2" | tr '[:upper:]' '[:lower:]')
  for ((i = 0; i < ${#path}; i++)); do
    c=${path:i:1}
    case $c in
      [a-z0-9._\ -]) name+=$c ;;
      *) name+=$(printf '%%%02X' "'$c") ;;
    esac
  done
  local base=${XDG_CONFIG_HOME:-}
  [[ $base == /* ]] || base=${HOME:-/tmp}/.config
  printf '%s/tessaramune/%s.key' "$base" "$name"
}
company=$(setup_value COMPANY)
key=$(setup_value KEY)
if [ -n "$company" ] && [ -n "$key" ]; then
  [ -e "$(key_file "$company" "$key")" ] || echo "installing $game"
  said=$("$program" --install "$game") || { echo "$said" >&2; exit 1; }
fi
exec "$program" "$@"
