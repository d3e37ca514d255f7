#!/usr/bin/env bash
# Builds the Debian package lumeroc_<version>_<arch>.deb from a release build.
#   scripts/build-deb.sh [BUILD_FOLDER]      (default build-package; prints the package's path)
# Install it with: apt-get install ./BUILD_FOLDER/lumeroc_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}

# Everything but the package's path goes to standard error, so that callers can take the path.
{
  scripts/install-deps.sh
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMEROC_BUILD_TESTS=OFF -DLUMEROC_BUILD_BENCH=OFF
  fi
  cmake --build "$build"
  rm -f "$build"/lumeroc_*.deb
  (cd "$build" && cpack -G DEB)
} >&2
ls "$build"/lumeroc_*.deb
