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
ctest --output-on-failure -j "$(nproc)" ${MENDORA_CTEST_ARGS:-}
