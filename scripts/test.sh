#!/bin/sh
# Sets everything up, builds, and runs every test: the normal build, then
# everything again (engine, editor logic, windows) under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the threading tests (the engine's threads
# on different images and banded triangle fill, effects rendered on many
# threads) under ThreadSanitizer (only those tests' targets are built there).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup.sh
jobs="$(nproc)"

# The sources follow .clang-format before anything is built.
scripts/check-format.sh

# The benchmarks are built too (not run), so they cannot fall behind the code;
# warnings are errors in this build.
scripts/build.sh build -DRUVEL_BUILD_BENCH=ON -DRUVEL_WERROR=ON
ctest --test-dir build --output-on-failure -j "$jobs"

scripts/build.sh build-asan -DRUVEL_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVEL_SANITIZE_THREAD=ON \
    -DRUVEL_BUILD_APP=OFF >/dev/null
cmake --build build-tsan --target engine_tests editor_core_tests
QT_QPA_PLATFORM=offscreen TSAN_OPTIONS=halt_on_error=1 \
    build-tsan/bin/engine_tests --gtest_filter='EngineThreads.*:DrawWedges.*'
TSAN_OPTIONS=halt_on_error=1 build-tsan/bin/editor_core_tests --gtest_filter='EffectThreads.*'
