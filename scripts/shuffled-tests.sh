#!/usr/bin/env bash
# Runs every gtest program of a build once as a whole, in one process, its tests in an
# order shuffled by a fixed seed, so that a test that passes only alone or only after
# another fails the test command. ctest runs each test in a process of its own and
# cannot see that. Usage: scripts/shuffled-tests.sh BUILD_DIR; KWZ_SHUFFLE_SEED sets the
# seed (2026). The OpenGL suite runs under xvfb-run, as ctest runs it, when it is there.
# The programs run side by side, KWZ_SHUFFLE_JOBS at a time (as many as processors).
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
seed=${KWZ_SHUFFLE_SEED:-2026}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software}

jobs=${KWZ_SHUFFLE_JOBS:-$(nproc)}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# One program, its output kept in a log of its own: the programs run side by side.
run_one() {
  local program=$1 name
  name=$(basename "$program")
  local command=("$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1)
  if [ "$name" = kwz_gl_tests ]; then
    command -v xvfb-run >/dev/null || return 0
    command=(env -u SDL_RENDER_DRIVER -u KWZ_DISPLAY SDL_VIDEODRIVER=x11 KWZ_REQUIRE_GL=1
             xvfb-run -a -s "-screen 0 1024x768x24" "${command[@]}")
  fi
  local began=$SECONDS
  if (cd "$build/tests" && "${command[@]}") >"$logs/$name.log" 2>&1; then
    echo "Shuffled ($seed): $name passed in $((SECONDS - began)) s."
  else
    echo "Shuffled ($seed): $name FAILED; its output:" >&2
    cat "$logs/$name.log" >&2
    touch "$logs/$name.failed"
  fi
}

start=$SECONDS
running=0
for program in "$build"/bin/*_tests; do
  [ -x "$program" ] || continue
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$program" &
  running=$((running + 1))
done
wait
failed=""
for mark in "$logs"/*.failed; do
  [ -e "$mark" ] && failed+="$(basename "$mark" .failed) "
done
if [ -n "$failed" ]; then
  echo "Shuffled with seed $seed, in one process each, these failed: $failed" >&2
  exit 1
fi
echo "Every test program passed in one shuffled process ($((SECONDS - start)) s in all)."
