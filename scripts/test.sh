#!/usr/bin/env bash
# The tests, in stages. Without a stage, every stage in order (CI):
#   quick    the sources laid out by .clang-format, the release build into build/ and every test
#            (the edit loop: scripts/test.sh quick)
#   web      the page: its WebAssembly modules built into build/web, the module's numbers checked against
#            the native library's in node, and the page driven in headless Chromium
#   package  the Debian package from that build (with the page), checked without installing it
#   asan     what the tests run, built into build-asan/ under AddressSanitizer and
#            UndefinedBehaviorSanitizer (any error fatal), and the suite run there
#   tsan     the engine's thread tests alone, built into build-tsan/ under ThreadSanitizer, and run
#   scripts/test.sh [STAGE...]
set -euo pipefail
cd "$(dirname "$0")/.."
stages=("$@")
[ ${#stages[@]} -eq 0 ] && stages=(quick web package asan tsan)
for stage in "${stages[@]}"; do
  case "$stage" in
    quick | web | package | asan | tsan) ;;
    *)
      echo "scripts/test.sh: unknown stage '$stage' (quick, web, package, asan or tsan; none: all five)" >&2
      exit 2
      ;;
  esac
done

bash scripts/setup.sh
jobs="$(nproc)"
# Paths in the compiler cache relative to the checkout, so another clone of Orvane reuses its objects.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# gcc 12 reports std::regex and std::function as maybe uninitialised under the sanitizers only.
warnings="-Wno-maybe-uninitialized"

quick() {
  bash scripts/check-format.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_GUI=ON
  cmake --build build -j"$jobs"
  (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")
}

# Needs the release build of quick (the Python module and the programs the page is compared with).
web() {
  bash scripts/web.sh build
  node --test --test-concurrency=1 web/tests/field.test.mjs web/tests/server.test.mjs web/tests/page.test.mjs
}

package() {
  bash scripts/package.sh
  bash scripts/check-package.sh
}

# Optimised (-O1) so that the whole-grid tests stay quick; leak checking off, since Qt keeps allocations
# of its own until the process ends. Neither the Python module (the system's python3 is not built with
# the sanitizer runtime, so it cannot load a sanitized module) nor the benchmarks nor the programs no
# test runs are built.
asan() {
  local sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_BUILD_GUI=ON \
    -DORVANE_BUILD_BENCHMARKS=OFF -DORVANE_BUILD_PYTHON=OFF -DORVANE_BUILD_EXTRAS=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DCMAKE_CXX_FLAGS="$sanitize $warnings" -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
  cmake --build build-asan -j"$jobs"
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")
}

# ThreadSanitizer on the engine's helper threads: a third, small build of only the thread tests'
# target (no Qt in it: the live window's render thread is checked by its own tests and by review).
tsan() {
  local tsan="-fsanitize=thread -fno-omit-frame-pointer"
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_BUILD_GUI=OFF \
    -DORVANE_BUILD_BENCHMARKS=OFF -DORVANE_BUILD_PYTHON=OFF -DORVANE_BUILD_EXTRAS=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DCMAKE_CXX_FLAGS="$tsan $warnings" -DCMAKE_EXE_LINKER_FLAGS="$tsan"
  cmake --build build-tsan -j"$jobs" --target engine_field_threads_test
  (cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    ctest --output-on-failure -j"$jobs" -R '^(FieldThreads|ForEachItem)\.')
}

for stage in "${stages[@]}"; do
  echo "== scripts/test.sh: $stage"
  "$stage"
done
