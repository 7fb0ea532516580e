#!/usr/bin/env bash
# Installs the missing Debian packages, configures, builds and runs every test.
# Usage: ./test.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")"

build_dir=${1:-build}
shift || true

install_missing_packages() {
  local wanted missing=()
  wanted=$(grep -v '^\s*#' tools/debian-packages.txt | grep -v '^\s*$')
  for package in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

install_missing_packages

if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja "$@"
fi
cmake --build "$build_dir"

cd "$build_dir"
ctest --output-on-failure -j "$(nproc)" ${MENDORA_CTEST_ARGS:-}
