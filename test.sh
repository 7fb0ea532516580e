#!/usr/bin/env bash
# Installs the missing Debian packages, configures, builds and runs every test.
# Usage: ./test.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")"

build_dir=${1:-build}
shift || true

tools/install-packages.sh

if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja "$@"
fi
cmake --build "$build_dir"

cd "$build_dir"
# CTEST_PARALLEL_LEVEL, when set, says how many tests run side by side (CMAKE_BUILD_PARALLEL_LEVEL
# does the same for the build); every CPU otherwise.
ctest --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" ${MENDORA_CTEST_ARGS:-}
