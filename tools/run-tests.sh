#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite: once in the normal build and
# once under AddressSanitizer and UndefinedBehaviorSanitizer; then builds the Debian package and
# checks it (tools/build-package.sh). Fails when any test or check fails.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

# CI's disk is small: there the normal build carries no debug information, and each build is
# removed once its tests have passed.
ci=${CI:-false}
if [[ $ci == true ]]; then normal_type=Release; else normal_type=${BUILD_TYPE:-RelWithDebInfo}; fi

echo "== build"
BUILD_DIR=build BUILD_TYPE=$normal_type tools/build.sh
echo "== format check"
cmake --build build --target format-check
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs"

if [[ $ci == true ]]; then rm -rf build; fi

echo "== tests under the sanitizers"
# shared libraries: the test programs do not each carry a copy of the instrumented program
BUILD_DIR=build-asan BUILD_TYPE=Debug tools/build.sh -DZUK_SANITIZE=ON -DZUK_SHARED_LIBS=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
if [[ $ci == true ]]; then rm -rf build-asan; fi

echo "== Debian package: Release build, lintian, appstreamcli"
tools/build-package.sh
