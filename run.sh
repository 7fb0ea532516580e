#!/usr/bin/env bash
# Installs the missing Debian packages, builds the mendora program and starts it with the arguments given.
# Usage: ./run.sh [FILE | --action TYPE | --help]   (build folder: $MENDORA_BUILD_DIR, else build/)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")" && pwd)
build_dir=${MENDORA_BUILD_DIR:-$source_dir/build}

"$source_dir/tools/install-packages.sh"
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S "$source_dir" -B "$build_dir" -G Ninja
fi
# The program and the bundle it reads (shaders and interface images).
cmake --build "$build_dir" --target mendora mendora_shader_resources mendora_bundle_images

# Wherever the build puts it; the working folder stays the caller's, so a relative FILE holds.
program=$(find "$build_dir" -path '*/CMakeFiles' -prune -o -type f -name mendora -perm -u+x -print | sort | head -n 1)
if [ -z "$program" ]; then
  echo "run.sh: the build made no mendora program in $build_dir" >&2
  exit 1
fi
exec "$program" "$@"
