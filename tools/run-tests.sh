#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite: once in the normal build and
# once under AddressSanitizer and UndefinedBehaviorSanitizer; then builds the Debian package and
# checks it (tools/build-package.sh). Fails when any test or check fails.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

echo "== build"
BUILD_DIR=build tools/build.sh
echo "== format check"
cmake --build build --target format-check
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== tests under the sanitizers"
BUILD_DIR=build-asan BUILD_TYPE=Debug tools/build.sh -DZUK_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== Debian package: Release build, lintian, appstreamcli"
tools/build-package.sh
