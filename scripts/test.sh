#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: a normal build with
# warnings as errors, the layer check, then the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the web build in
# headless Chromium (scripts/web-test.sh; DB_SKIP_WEB=1 skips it).
#
# Both builds are unity builds (DB_UNITY), which costs well under half the
# compile time of one file at a time. The sanitizer half is compiled with
# clang: it compiles these sanitizers faster than g++, and it is the
# compiler of the phone toolchains, so its warnings are caught here too.
# DB_UNITY=0 builds one file at a time; SAN_CXX picks the sanitizer
# half's compiler.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
JOBS=${JOBS:-$(nproc)}
UNITY=${DB_UNITY:-1}
[ "$UNITY" = 0 ] && UNITY=OFF || UNITY=ON

./scripts/check_layers.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DDB_WERROR=ON -DDB_UNITY="$UNITY"
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"

if [ "${DB_SKIP_SANITIZERS:-0}" != "1" ]; then
  SAN_CXX=${SAN_CXX:-clang++}
  SAN_CC=${SAN_CC:-$([ "$SAN_CXX" = clang++ ] && echo clang || echo cc)}
  # A build folder made with another compiler cannot switch in place.
  if [ -f build-san/CMakeCache.txt ] &&
     ! grep -qx "CMAKE_CXX_COMPILER:FILEPATH=$(command -v "$SAN_CXX")" build-san/CMakeCache.txt; then
    rm -rf build-san
  fi
  CC="$SAN_CC" CXX="$SAN_CXX" cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DDB_WERROR=ON -DDB_SANITIZE=ON -DDB_BENCH=OFF -DDB_UNITY="$UNITY"
  cmake --build build-san -j "$JOBS"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-san --output-on-failure -j "$JOBS"
fi

# The web build (scripts/web-test.sh): built with Emscripten, its libraries
# from Debian's source packages (once per version), and played in headless
# Chromium against build/'s duckbrawl. DB_SKIP_WEB=1 skips it.
if [ "${DB_SKIP_WEB:-0}" != "1" ]; then
  JOBS="$JOBS" DB_WEB_UNITY="$UNITY" DB_NATIVE_EXE=build/app/duckbrawl ./scripts/web-test.sh
fi
