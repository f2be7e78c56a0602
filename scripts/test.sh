#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, builds the Debian package and checks
# it; then builds and runs the whole suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, where any error is fatal, and the engine's thread tests under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="$(nproc)"
# Paths in the compiler cache relative to the checkout, so another clone of Orvane reuses its objects.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_GUI=ON
cmake --build build -j"$jobs"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")
# The Debian package from the same release build, checked without installing it.
bash scripts/package.sh
bash scripts/check-package.sh

# Sanitized: optimised (-O1) so that the whole-grid tests stay quick, no benchmarks; leak checking off,
# since Qt keeps allocations of its own until the process ends.
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# gcc 12 reports std::regex and std::function as maybe uninitialised under the sanitizers only.
warnings="-Wno-maybe-uninitialized"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_BUILD_GUI=ON \
  -DORVANE_BUILD_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_CXX_FLAGS="$sanitize $warnings" -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
cmake --build build-asan -j"$jobs"
# The Python module's tests run in the plain pass only: the system's python3 is not built with the
# sanitizer runtime, so it cannot load a sanitized module.
(cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs" -E '^python_')

# ThreadSanitizer on the engine's helper threads: a third, small build of only the thread tests'
# target (no Qt in it: the live window's render thread is checked by its own tests and by review).
tsan="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_BUILD_GUI=OFF \
  -DORVANE_BUILD_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_CXX_FLAGS="$tsan $warnings" -DCMAKE_EXE_LINKER_FLAGS="$tsan"
cmake --build build-tsan -j"$jobs" --target engine_field_threads_test
(cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --output-on-failure -j"$jobs" -R '^(FieldThreads|ForEachItem)\.')
