#!/usr/bin/env bash
# Keeps the platform boundary. Outside platform/, the program's own sources
# include only the C++ standard library, the compiler's SIMD intrinsics and our
# own headers; the two readers that own a library are graphics/png_reader.cpp
# (libpng) and the Ogg readers in sound/ (libvorbisfile). Their objects call no
# POSIX file or process function and no other library's functions.
# tools/, tests/, bench/ and fuzz/ are not the program and may use what they need.
#
#   scripts/check_layers.sh [BUILD_DIR]
#
# Sources are always checked; objects when BUILD_DIR (default build/) holds a build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ -d "$build" ] && build=$(cd "$build" && pwd)
cd "$root"

not_program='^(platform|tools|tests|bench|fuzz|demo|cmake|scripts|build[^/]*|out)/'
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files -co --exclude-standard | grep -E '\.(h|hpp|cpp|cc|inl)$' || true)
else
  files=$(find . -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inl' \) |
          sed 's#^\./##')
fi
all_files=$(git ls-files -co --exclude-standard 2>/dev/null || find . -type f | sed 's#^\./##')
program_files=$(grep -E '^[^/]+/' <<<"$files" | grep -vE "$not_program" | while read -r f; do
                  [ -f "$f" ] && echo "$f"; done || true)
status=0

# Includes: one line per offending include, "file:line: what".
include_faults=$(
  if [ -n "$program_files" ]; then
    # shellcheck disable=SC2086
    grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' $program_files || true
  fi | awk -v all="$all_files" '
    BEGIN {
      n = split("algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv " \
                "chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable " \
                "coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar " \
                "cwctype deque exception execution expected filesystem format forward_list fstream functional " \
                "future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale " \
                "map memory memory_resource mutex new numbers numeric optional ostream queue random ranges " \
                "ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack " \
                "stdexcept stop_token streambuf string string_view syncstream system_error thread tuple " \
                "type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector " \
                "version", names, " ")
      for (i = 1; i <= n; i++) std[names[i]] = 1
      n = split(all, paths, "\n")
      for (i = 1; i <= n; i++) exists[paths[i]] = 1
    }
    {
      split($0, part, ":")
      file = part[1]; line = part[2]
      text = substr($0, length(file) + length(line) + 3)
      if (match(text, /<[^>]+>/)) {
        name = substr(text, RSTART + 1, RLENGTH - 2)
        if (name in std) next
        if (name ~ /^[a-z0-9]*intrin\.h$/) next
        if (name == "png.h" && file == "graphics/png_reader.cpp") next
        if (name == "vorbis/vorbisfile.h" && file ~ /^sound\/.*\.cpp$/) next
        print file ":" line ": includes <" name ">"
      } else if (match(text, /"[^"]+"/)) {
        name = substr(text, RSTART + 1, RLENGTH - 2)
        dir = file; sub(/[^\/]*$/, "", dir)
        if ((name in exists) || ((dir name) in exists)) next
        print file ":" line ": includes \"" name "\", which is none of our files"
      }
    }'
)
if [ -n "$include_faults" ]; then
  echo "check_layers: outside platform/, only the C++ standard library and our own headers may be included:" >&2
  echo "$include_faults" >&2
  status=1
fi

# Calls, read from the objects' undefined symbols, so a declaration written by
# hand or a function reached through a standard header is caught too.
posix_calls='open openat creat close read write pread pwrite readv writev lseek stat fstat lstat fstatat
  xstat fxstat lxstat fxstatat statx access faccessat fsync fdatasync ftruncate truncate unlink unlinkat
  renameat renameat2 link linkat symlink symlinkat readlink readlinkat mkdir mkdirat rmdir opendir
  fdopendir readdir closedir scandir realpath chdir fchdir getcwd chmod fchmod chown fchown umask mknod
  mkfifo mkstemp mkostemp mkdtemp flock fcntl lockf mmap munmap msync dup dup2 dup3 pipe pipe2 fork vfork
  execv execve execvp execvpe execl execle execlp fexecve posix_spawn posix_spawnp waitpid wait wait3
  wait4 waitid kill killpg getpid getppid setsid setpgid _exit popen pclose daemon'
objects=""
if [ -f "$build/CMakeCache.txt" ]; then
  for folder in $(sed 's#/.*##' <<<"$program_files" | sort -u); do
    [ -d "$build/$folder" ] && objects+=$(find "$build/$folder" -name '*.o')$'\n'
  done
else
  echo "check_layers: no build in $build: only the includes were checked" >&2
fi
call_faults=$(
  if [ -n "$objects" ]; then
    # shellcheck disable=SC2086
    nm -uA $objects
  fi | awk -v build="$build/" -v posix="$posix_calls" '
    BEGIN { n = split(posix, names); for (i = 1; i <= n; i++) call[names[i]] = 1 }
    {
      source = $1; sub(/:$/, "", source)
      if (index(source, build) == 1) source = substr(source, length(build) + 1)
      sub(/CMakeFiles\/[^\/]*\.dir\//, "", source); sub(/\.o$/, "", source)
      symbol = $NF
      base = symbol
      sub(/^__/, "", base); sub(/_chk$/, "", base); sub(/_2$/, "", base); sub(/64$/, "", base)
      if (base in call) { print source ": calls " symbol "()"; next }
      if (symbol ~ /^png_/ && source == "graphics/png_reader.cpp") next
      if (symbol ~ /^(ov|vorbis|ogg)_/ && source ~ /^sound\//) next
      if (symbol ~ /^(SDL_|FT_|Fc[A-Z]|iconv|png_|ov_|vorbis_|ogg_|av_|avcodec_|avformat_|sws_|swr_|snd_)/)
        print source ": calls " symbol "()"
    }'
)
if [ -n "$call_faults" ]; then
  echo "check_layers: outside platform/, files, processes and libraries are reached through platform/:" >&2
  echo "$call_faults" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "check_layers: ok"
exit $status
