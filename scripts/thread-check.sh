#!/usr/bin/env bash
# Runs the tests of studies, whose recordings are processed on several threads at once, under
# ThreadSanitizer: a race between the workers fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMEROC_SANITIZE_THREADS=ON \
  -DLUMEROC_BUILD_GUI=OFF -DLUMEROC_BUILD_BENCH=OFF
cmake --build build-tsan --target test_study test_cli lumeroc-cli
export TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/scripts/tsan.supp"
build-tsan/tests/test_study
build-tsan/tests/test_cli --gtest_filter='StudyCommand.*'
