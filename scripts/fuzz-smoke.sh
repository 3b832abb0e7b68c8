#!/usr/bin/env bash
# Builds the file readers' fuzz targets with Clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every target for a few seconds from its seeds, so
# that a reader that regresses fails the test command. Only the fuzz targets and what
# they link are built. KWZ_FUZZ_SECONDS sets the seconds each target runs (5). Image
# files take inputs of up to 64 kB, enough for a real picture at the limit on pixels,
# 256 MiB as ARGB and a few bytes more in SDL's aligned surfaces; media files take up to
# 16 kB, enough for a chained Ogg (each part carries codebooks of some 3 kB), and a
# video's frame may be as large as that picture, which FFmpeg allocates with a few bytes
# more. libFuzzer flags a single allocation of at least -malloc_limit_mb MiB (256 would
# flag that picture), so their limit is 257, the tightest in whole MiB that lets the
# picture through and flags all beyond it. An input counts as a hang once it has spent
# KWZ_FUZZ_CPU_SECONDS of CPU time (60): such a picture, legal but slow, spends under 10
# however busy the machine, while its wall time grows with the load (over a minute beside
# a parallel build). Wall time has only a far higher backstop, for a hang that waits.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${KWZ_FUZZ_SECONDS:-5}
cpu_seconds=${KWZ_FUZZ_CPU_SECONDS:-60}
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DKWZ_FUZZ=ON -DKWZ_SANITIZE=ON -DKWZ_BUILD_BENCH=OFF -DKWZ_FUZZ_SECONDS="$seconds" \
  -DKWZ_FUZZ_CPU_SECONDS="$cpu_seconds" \
  -DKWZ_FUZZ_OPTIONS_FuzzImage="-max_len=65536;-malloc_limit_mb=257" \
  -DKWZ_FUZZ_OPTIONS_FuzzMediaProbe="-max_len=16384;-malloc_limit_mb=257" >/dev/null
cmake --build build/fuzz --target kwz_fuzz

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
start=$SECONDS
(cd build/fuzz && ctest -L fuzz --output-on-failure -j "$jobs")
echo "Fuzz smoke: every target ran ${seconds} s ($((SECONDS - start)) s in all)."
