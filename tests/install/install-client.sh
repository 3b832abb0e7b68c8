#!/usr/bin/env bash
# Installs the build tree into a temporary prefix, checks what a packager gets, runs the
# installed game from the prefix made read-only, then builds
# a tiny client against the installed engine twice, through its CMake package and through
# pkg-config, and runs both headless.
#   install-client.sh <build dir> <client source dir> <work dir> <C++ compiler> <extra flags>
set -euo pipefail
build=$1 client=$2 work=$3 cxx=$4 flags=${5:-}

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

fail() { echo "install test: $*" >&2; exit 1; }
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
if [ -e "$build/bin/vantorel" ]; then
  for f in bin/vantorel share/applications/vantorel.desktop share/icons/hicolor/128x128/apps/vantorel.png; do
    [ -e "$prefix/$f" ] || fail "$f was not installed"
  done
  game=$(dirname "$(readlink -f "$prefix/bin/vantorel")")
  for f in game/images/vtgfx.pak game/levels/vtlvl.pak game/sounds/vtsfx.pak game/data/game.dat; do
    [ -s "$game/$f" ] || fail "$f is not beside the installed program"
  done
  loads_installed "$game/vantorel" || fail "the installed game does not find the installed engine"

  # Installed read-only, the game writes its settings, logs and unpacked media to the
  # user's data folder and leaves the prefix as it was. Root writes anywhere, so as root
  # the game runs as nobody, for whom the prefix is read-only as for any user.
  data=$work/userdata
  mkdir -p "$data"
  listing() { (cd "$prefix" && find . -printf '%p %s %T@\n' | sort); }
  before=$(listing)
  chmod -R a-w "$prefix"
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$data"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  # Once the game is up, SIGTERM ends it in order, settings saved. Under the sanitizers
  # the leak check cannot trace a process of another user.
  env HOME="$data" XDG_DATA_HOME="$data" ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" \
    "${as_user[@]}" "$prefix/bin/vantorel" &
  game_pid=$!
  for _ in $(seq 600); do
    grep -qs "Initializing Direct Input" "$data/vantorel/data.log" && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 1
  kill -TERM "$game_pid" 2>/dev/null || true
  status=0
  wait "$game_pid" || status=$?
  chmod -R u+w "$prefix"
  if [ "$status" -ne 0 ]; then
    tail -n 20 "$data/vantorel/data.log" >&2 || true
    fail "the installed game ended with status $status"
  fi
  [ -s "$data/vantorel/game/data/game.dat" ] || fail "the installed game saved no settings in the user's data folder"
  [ -s "$data/vantorel/data.log" ] || fail "the installed game wrote no engine log in the user's data folder"
  if [ -s "$data/vantorel/game/errors.log" ]; then
    cat "$data/vantorel/game/errors.log" >&2
    fail "the installed game logged errors"
  fi
  [ "$(listing)" = "$before" ] || fail "the installed game changed its read-only prefix"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
run() {
  local program=$1
  loads_installed "$program" || fail "$program does not load the installed engine"
  (cd "$(dirname "$program")" && "$program")
}

# Through the CMake package.
cmake -S "$client" -B "$work/package" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$cxx" \
  "${launcher[@]}" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_PREFIX_PATH="$prefix" >"$work/package.log"
cmake --build "$work/package" -j 2 >>"$work/package.log" || { cat "$work/package.log"; fail "the package build failed"; }
run "$work/package/client"

# Through pkg-config.
mkdir -p "$work/pkgconfig"
export PKG_CONFIG_PATH=$libdir/pkgconfig
[ "$(pkg-config --modversion kwz210)" = 2.1.0 ] || fail "pkg-config does not see kwz210 2.1.0"
# shellcheck disable=SC2046,SC2086
"${launcher[@]/-DCMAKE_CXX_COMPILER_LAUNCHER=/}" "$cxx" -std=c++20 $flags "$client/main.cpp" -o "$work/pkgconfig/client" \
  $(pkg-config --cflags --libs kwz210) -Wl,-rpath,"$libdir"
run "$work/pkgconfig/client"
echo "install test: both clients ran"
