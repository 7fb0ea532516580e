#!/usr/bin/env bash
# The wire tap's latency beside OpenCV's fast line detector on the same 2048 x 1536 photo with a
# sagging wire, in one run of bench/wire_vs_line_detector.cpp. Installs libopencv-contrib-dev with
# apt-get first (./test.sh does not) and builds in its own build folder.
# Usage: bench/compare_wire.sh [BUILD_DIR [benchmark flags...]]   (default: build-compare)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build-compare}
shift || true
package=libopencv-contrib-dev

if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "$package"
fi

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMENDORA_WIRE_LINE_DETECTOR_COMPARISON=ON
cmake --build "$build_dir" -j3 --target wire_vs_line_detector

echo "Machine load: $(uptime)"
"$build_dir/bench/wire_vs_line_detector" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
