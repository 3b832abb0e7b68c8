#!/usr/bin/env bash
# Installs the build tree into a temporary prefix, checks what a packager gets, runs the
# installed game as the user who installed it and from the prefix made read-only, checking
# that neither run changes the prefix, then builds every client program against
# the installed engine twice, through its CMake package and through pkg-config, in the
# README's own words, and runs each headless.
# Last, the README's example with frames that do not run out ends at once on SIGTERM and,
# under Xvfb, on its window's close request.
#   install-client.sh <build dir> <source dir> <work dir> <C++ compiler> <extra flags> <kwz_x_close>
# The clients are tests/install/clients/*.cpp and the README's example ("Using the engine").
set -euo pipefail
build=$1 source=$2 work=$3 cxx=$4 flags=${5:-} xclose=${6:-}
umask 022

fail() { echo "install test: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
# The prefix and the game's data folder lie in a fresh folder of their own, which every user
# can enter: the checkout's own parents may be closed to the user the game runs as. The
# folder goes when the test ends, and the build tree's game data is put back as it was.
stage=$(mktemp -d /tmp/kwz-install.XXXXXX)
chmod 755 "$stage"
gamedata=$build/bin/game/data
saved=$stage/saved-game-data
played=false
restore_game_data() {
  local f
  for f in game.dat scores.dat; do
    if [ -e "$saved/$f" ]; then cp -p "$saved/$f" "$gamedata/$f"; else rm -f "$gamedata/$f"; fi
  done
}
# The installed game this test started, while it runs.
game_pid=
# A child that has ended but is not yet waited for still has its /proc entry: it counts as
# ended here.
running() {
  local state
  state=$(sed -E 's/^.*\) (.).*$/\1/' "/proc/$1/stat" 2>/dev/null) && [ -n "$state" ] && [ "$state" != Z ]
}
# Ends the game in order if it still runs (SIGTERM), killed if that takes over ten
# seconds, and waits for it: no game outlives the test, nor runs on in its deleted folder.
end_game() {
  [ -n "$game_pid" ] || return 0
  kill -TERM "$game_pid" 2>/dev/null || true
  local i
  for i in $(seq 100); do
    running "$game_pid" || break
    sleep 0.1
  done
  kill -KILL "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=
}
# The README's endless example and the X server this test started, while they run.
endless_pid=
xvfb_pid=
cleanup() {
  # A second signal must not cut the cleanup short.
  trap '' INT TERM HUP
  end_game
  local pid
  for pid in $endless_pid $xvfb_pid; do
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if $played; then restore_game_data; fi
  chmod -R u+w "$stage" 2>/dev/null || true
  rm -rf "$stage"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
prefix=$stage/prefix

# A game played in the build tree rewrote its settings and scores there: the install must
# still ship the defaults that the media step made.
shipped=$build/media/stage/data
has_game=false
if [ -e "$build/bin/vantorel" ]; then
  has_game=true
  mkdir "$saved"
  for f in game.dat scores.dat; do
    if [ -e "$gamedata/$f" ]; then cp -p "$gamedata/$f" "$saved/$f"; fi
  done
  played=true
  printf ' 30 \r\n 5 \r\n 7 \r\n' >"$gamedata/game.dat"
  printf '"ZZZ",999999\r\n"YYY",888888\r\n' >"$gamedata/scores.dat"
fi

cmake --install "$build" --prefix "$prefix" >"$work/install.log"

# The program loads the engine from the prefix, not from the build tree.
loads_installed() {
  local found
  found=$(ldd "$1" | awk '$1 == "libkwz210.so.2" {print $3}')
  [ -n "$found" ] && [ "$(readlink -f "$found")" = "$(readlink -f "$libdir/libkwz210.so.2")" ]
}
libdir=$(cd "$prefix" && dirname "$(find . -name 'libkwz210.so.2.1.0' | head -n 1)")
[ "$libdir" != . ] || fail "libkwz210.so.2.1.0 was not installed"
libdir=$prefix/${libdir#./}
[ "$(readlink "$libdir/libkwz210.so.2")" = libkwz210.so.2.1.0 ] || fail "no soname link libkwz210.so.2"
[ "$(readlink "$libdir/libkwz210.so")" = libkwz210.so.2 ] || fail "no development link libkwz210.so"
soname=$(objdump -p "$libdir/libkwz210.so.2.1.0" | awk '$1 == "SONAME" {print $2}')
[ "$soname" = libkwz210.so.2 ] || fail "the library's soname is '$soname'"
[ -f "$prefix/include/kwz210/Scene.h" ] || fail "no public headers in include/kwz210"
# Only the public API is exported: every kwz:: name among the library's dynamic symbols is
# a class, record, enumeration or function that a public header declares.
names=$(nm -D --defined-only "$libdir/libkwz210.so.2.1.0" | c++filt |
        grep -oE 'kwz::(detail::)?[A-Za-z_][A-Za-z0-9_]*' | sed -E 's/^kwz::(detail::)?//' | sort -u)
[ -n "$names" ] || fail "the library exports no kwz:: symbols"
for name in $names; do
  grep -qE "\b(class|struct|enum|KWZ_API)\b.*\b$name\b" "$prefix"/include/kwz210/*.h ||
    fail "the library exports kwz::$name, which no public header declares"
done
# A host that loads the engine late (a plugin, a scripting language) can: the library's
# thread block fits the room the C library keeps for late loads.
# (A sanitized library needs its runtime loaded first, which a plain host does not do.)
if [[ "$flags" != *-fsanitize* ]]; then
  python3 -c 'import ctypes, sys; ctypes.CDLL(sys.argv[1])' "$libdir/libkwz210.so.2" ||
    fail "the installed library cannot be loaded late (dlopen)"
fi
if grep -lE '#include [<"](SDL|libav|ft2build|platform/|core/)|platform::' "$prefix"/include/kwz210/*.h; then
  fail "a public header above names a platform or private header"
fi

# The game, when this build has one: the program and its archives, the link in bin/, the
# menu entry and its icon.
if $has_game; then
  for f in bin/vantorel share/applications/vantorel.desktop share/icons/hicolor/128x128/apps/vantorel.png; do
    [ -e "$prefix/$f" ] || fail "$f was not installed"
  done
  game=$(dirname "$(readlink -f "$prefix/bin/vantorel")")
  for f in game/images/vtgfx.pak game/levels/vtlvl.pak game/sounds/vtsfx.pak game/data/game.dat installed; do
    [ -s "$game/$f" ] || fail "$f is not beside the installed program"
  done
  loads_installed "$game/vantorel" || fail "the installed game does not find the installed engine"
  for f in game.dat scores.dat; do
    [ -s "$shipped/$f" ] || fail "the media step made no shipped $f in $shipped"
    ! cmp -s "$shipped/$f" "$gamedata/$f" || fail "the build tree's $f still holds the shipped defaults"
    cmp -s "$shipped/$f" "$game/game/data/$f" || fail "the installed $f is not the shipped default"
  done

  # An installed game writes its settings, logs and unpacked media to the user's data
  # folder whoever runs it, and leaves the prefix as it was: first run as the user who
  # installed it (root, as the README installs), for whom the prefix is writable, then
  # with the prefix read-only, as any other user (root runs it as nobody for that).
  # The listing holds each entry's type, permissions, size and time, and each file's hash.
  listing() {
    (cd "$prefix" && find . -printf '%p %M %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort -k 2)
  }
  #   prefix_unchanged <who>: the prefix lists as it did before the game ran
  prefix_unchanged() {
    [ "$(listing)" = "$before" ] || fail "the installed game run $1 changed its prefix:
$(diff <(echo "$before") <(listing) | head -n 20)"
  }
  # Runs the installed game headless until it is up, then ends it with SIGTERM, in order
  # (settings saved), and checks what it wrote in its user data folder. It starts in the
  # stage, as the build tree may be closed to another user.
  #   play_installed <who> <user data folder> [command that runs it as another user...]
  play_installed() {
    local who=$1 data=$2 status=0
    shift 2
    (cd "$stage" && exec env HOME="$data" XDG_DATA_HOME="$data" "$@" "$prefix/bin/vantorel") &
    game_pid=$!
    for _ in $(seq 600); do
      grep -qs "Initializing Direct Input" "$data/vantorel/data.log" && break
      running "$game_pid" || break
      sleep 0.1
    done
    sleep 1
    kill -TERM "$game_pid" 2>/dev/null || true
    wait "$game_pid" || status=$?
    game_pid=
    if [ "$status" -ne 0 ]; then
      tail -n 20 "$data/vantorel/data.log" >&2 || true
      fail "the installed game run $who ended with status $status"
    fi
    [ -s "$data/vantorel/game/data/game.dat" ] ||
      fail "the installed game run $who saved no settings in the user's data folder"
    [ -s "$data/vantorel/data.log" ] || fail "the installed game run $who wrote no engine log in the user's data folder"
    if [ -s "$data/vantorel/game/errors.log" ]; then
      cat "$data/vantorel/game/errors.log" >&2
      fail "the installed game run $who logged errors"
    fi
  }
  before=$(listing)
  mkdir "$stage/installer-data"
  play_installed "by the user who installed it ($(id -un))" "$stage/installer-data"
  prefix_unchanged "by the user who installed it"

  data=$stage/userdata
  mkdir -p "$data"
  chmod -R a-w "$prefix"
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$data"
    # Under the sanitizers the leak check cannot trace a process of another user.
    as_user=(ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  play_installed "as another user" "$data" "${as_user[@]}"
  chmod -R u+w "$prefix"
  prefix_unchanged "as another user, read-only,"
fi

# The README's example and how it builds it, from the section "Using the engine": the first
# fenced block of the given language there.
readme_block() {
  awk -v fence='```'"$1" '
    /^## / { section = ($0 == "## Using the engine") }
    section && !inside && $0 == fence { inside = 1; next }
    inside && $0 == "```" { exit }
    inside { print }' "$source/README.md"
}
readme=$work/readme
mkdir -p "$readme"

# The README installs the build that scripts/play.sh makes, configured alike, so that
# installing after playing builds nothing again.
readme_configure=$(awk '/^## / { section = ($0 == "## Installing") } section && /^cmake -S /' "$source/README.md")
play_configure=$(grep '^cmake -S ' "$source/scripts/play.sh")
[ -n "$play_configure" ] && [ "$readme_configure" = "$play_configure" ] ||
  fail "the README's \"Installing\" configures build/release otherwise than scripts/play.sh"
readme_block cpp >"$readme/mygame.cpp"
readme_block cmake >"$readme/package.cmake"
readme_block sh >"$readme/pkgconfig.sh"
for f in mygame.cpp package.cmake pkgconfig.sh; do
  grep -q mygame "$readme/$f" || fail "the README's \"Using the engine\" has no $f part naming mygame"
done

# Every client is built as the README builds mygame, under its own name.
clients=("$source"/tests/install/clients/*.cpp "$readme/mygame.cpp")
names=()
for c in "${clients[@]}"; do names+=("$(basename "$c" .cpp)"); done
[ "$(printf '%s\n' "${names[@]}" | sort | uniq -d)" = "" ] || fail "two clients share a name"
as_client() { sed -E "s/\bmygame\b/$1/g"; }

# A client ends by itself with status 0; the README's example also leaves a whole engine log
# in its media folder.
run_client() {
  local name=$1 program=$2 folder=$3
  loads_installed "$program" || fail "$program does not load the installed engine"
  if [ "$name" = mygame ]; then
    grep -qs "Session: End" "$folder/media/data.log" || fail "$program left no whole engine log"
  fi
}

launcher=()
command -v ccache >/dev/null && launcher=(ccache)

# Through the CMake package: one project holding the README's lines once per client, and
# every public header compiled alone.
package=$work/package
mkdir -p "$package/src"
# The README's example once more with frames that do not run out: only a close request or
# a signal ends it.
sed -E 's/\bframe < 300\b/frame < 2000000000/' "$readme/mygame.cpp" >"$package/src/endless.cpp"
grep -q 'frame < 2000000000' "$package/src/endless.cpp" || fail "the README's example has no loop of 'frame < 300'"
{
  echo "cmake_minimum_required(VERSION 3.25)"
  echo "project(kwz210_clients LANGUAGES CXX)"
  for i in "${!clients[@]}"; do
    cp "${clients[$i]}" "$package/src/${names[$i]}.cpp"
    as_client "${names[$i]}" <"$readme/package.cmake"
  done
  as_client endless <"$readme/package.cmake"
  echo "include($source/tests/install/HeadersAlone.cmake)"
} >"$package/src/CMakeLists.txt"
cmake -S "$package/src" -B "$package/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$cxx" \
  ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="${launcher[0]}"} -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_PREFIX_PATH="$prefix" >"$package/log" 2>&1 || { cat "$package/log"; fail "the package build failed"; }
cmake --build "$package/build" -j 2 >>"$package/log" 2>&1 || { cat "$package/log"; fail "the package build failed"; }
for name in "${names[@]}"; do
  folder=$package/run/$name
  mkdir -p "$folder/media"
  (cd "$folder" && env -u LD_LIBRARY_PATH "$package/build/$name") || fail "$name (CMake package) failed"
  run_client "$name" "$package/build/$name" "$folder"
done

# Through pkg-config, with the README's lines run as they stand, the prefix filled in: `c++`
# is this build's compiler with its flags (a sanitized engine wants sanitized clients).
[ "$(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --modversion kwz210)" = 2.1.0 ] ||
  fail "pkg-config does not see kwz210 2.1.0"
mkdir -p "$work/tools"
printf '#!/bin/sh\nexec %s "$@"\n' "${launcher[*]} $cxx $flags" >"$work/tools/c++"
chmod +x "$work/tools/c++"
for i in "${!clients[@]}"; do
  name=${names[$i]} folder=$work/pkgconfig/${names[$i]}
  mkdir -p "$folder/media"
  cp "${clients[$i]}" "$folder/$name.cpp"
  sed -e "s|<prefix>/lib|$libdir|g" -e "s|<prefix>|$prefix|g" "$readme/pkgconfig.sh" | as_client "$name" >"$folder/build.sh"
  (cd "$folder" && env -u LD_LIBRARY_PATH PATH="$work/tools:$PATH" bash -euo pipefail build.sh) ||
    fail "$name (pkg-config, as the README builds and runs it) failed"
  run_client "$name" "$folder/$name" "$folder"
done
echo "install test: ${names[*]} built and ran both ways"

# The endless example, started in a folder of its own; it is up once its log says its input
# started (the window is open; its warm-up frames may still run).
#   start_endless <folder> [environment...]
start_endless() {
  local folder=$1
  shift
  mkdir -p "$folder/media"
  (cd "$folder" && exec env -u LD_LIBRARY_PATH "$@" "$package/build/endless") &
  endless_pid=$!
}
wait_until_up() {
  for _ in $(seq 300); do
    grep -qs "Initializing Direct Input" "$1/media/data.log" && return 0
    running "$endless_pid" || fail "the endless example ended before it was up"
    sleep 0.1
  done
  fail "the endless example did not start within 30 s"
}
# Waits up to 30 s for the endless example's end and sets status; ms is the time from
# since (date +%s%N) to its end, for the record: a loaded machine may take longer.
wait_for_endless() {
  local since=$1
  for _ in $(seq 1500); do
    running "$endless_pid" || break
    sleep 0.02
  done
  if running "$endless_pid"; then
    fail "the endless example still ran 30 s after $2"
  fi
  status=0
  wait "$endless_pid" || status=$?
  endless_pid=
  ms=$((($(date +%s%N) - since) / 1000000))
}

# SIGTERM ends it by the signal's default action: the engine sets no handler in its place.
folder=$work/endless/sigterm
start_endless "$folder"
wait_until_up "$folder"
since=$(date +%s%N)
kill -TERM "$endless_pid"
wait_for_endless "$since" "SIGTERM"
[ "$status" -eq 143 ] || fail "the endless example ended with status $status on SIGTERM, not by the signal (143)"
echo "install test: the README's example ended on SIGTERM (status 143) in about $ms ms"

# Its window's close button, pressed on a real X server: the example leaves its loop and
# ends the engine in order. Once while its warm-up frames run, when no handler is there
# yet and the close waits for the one it registers, once while its frames run. (Before
# the window is up, while InitDevice makes the renderer, SDL's X11 driver may make the
# window anew, and a close sent to the window it replaces goes nowhere.)
if ! command -v Xvfb >/dev/null || [ -z "$xclose" ]; then
  echo "install test: no Xvfb, the README's example is not closed by its window"
  exit 0
fi
# A display number that no other X server holds: Xvfb picks it and says which.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/xdisplay" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 300); do
  [ -s "$work/xdisplay" ] && break
  running "$xvfb_pid" || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
  sleep 0.1
done
[ -s "$work/xdisplay" ] || fail "Xvfb gave no display within 30 s"
display=:$(head -n 1 "$work/xdisplay")
for when in warm-up frames; do
  folder=$work/endless/close-$when
  start_endless "$folder" DISPLAY="$display" SDL_VIDEODRIVER=x11
  wait_until_up "$folder"
  if [ "$when" = frames ]; then sleep 1; fi
  since=$(date +%s%N)
  DISPLAY=$display "$xclose" "$endless_pid" || fail "no close request reached the endless example's window"
  wait_for_endless "$since" "its window's close request"
  [ "$status" -eq 0 ] || fail "the endless example ended with status $status after its window's close request"
  grep -qs "Session: End" "$folder/media/data.log" || fail "the endless example did not end its engine in order"
  echo "install test: the README's example ended on its window's close request during its $when (status 0) in about $ms ms"
done
