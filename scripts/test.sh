#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite headless:
# in an optimised build each test in a process of its own, and each test program also
# whole, in shuffled order; then under AddressSanitizer and UndefinedBehaviorSanitizer
# each test program whole, shuffled, with the tests that are not a gtest program's
# (the build checks, the install test, the OpenGL draws) each in a process of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

# Optimised without debug information: the quickest build to compile on a small machine.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
cmake --build build/test
# Each batched test file parsed on its own: one that compiles only beside its batch fails here.
cmake --build build/test --target kwz_test_files_alone
(cd build/test && ctest --output-on-failure -j "$jobs" --timeout 300)
# Each test program once more as a whole, shuffled: no test may lean on another's leftovers.
scripts/shuffled-tests.sh build/test

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKWZ_SANITIZE=ON -DKWZ_BUILD_BENCH=OFF
cmake --build build/asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build/asan && ctest --output-on-failure -j "$jobs" --timeout 600 -LE gtest)
scripts/shuffled-tests.sh build/asan

scripts/fuzz-smoke.sh
echo "All tests passed."
