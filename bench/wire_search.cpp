// Wire searches on synthetic photos: two points and a tap on a straight wire across 2000 x 1500
// pixels, and the tap latency, a 500-pixel path and the filter reuse on a sagging wire across
// 2048 x 1536 pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "algotest/algorithms/WireSelectionTool/FindWireByPathAlgorithm.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTapAlgorithm.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTwoPointsAlgorithm.h"
#include "algotest/algotest/PlainImage.h"
#include "wire_photos.h"

namespace {

using wire_photos::distanceToPolyline;
using wire_photos::makePhoto;
using wire_photos::pixelOf;
using wire_photos::Polyline;
namespace sagging = wire_photos::sagging;

// The found course lies within tolerance of the wire, has enough points and the right width.
bool courseIsRight(const FindWires::FindWireParameters& parameters, const Polyline& wire, size_t minimumPoints,
                   float tolerance) {
  if (parameters.wire_points.size() < minimumPoints) return false;
  if (parameters.wire_width < 2.5f || parameters.wire_width > 3.5f) return false;
  return std::all_of(parameters.wire_points.begin(), parameters.wire_points.end(),
                     [&](const vect2<float>& p) { return distanceToPolyline(p, wire) <= tolerance; });
}

// A straight wire through the centre of a 2000 x 1500 photo at 30 degrees below the x axis.
namespace straight {

constexpr int KWidth = 2000;
constexpr int KHeight = 1500;

vect2<float> onWire(float t) { return {1000.0f + t * 0.8660254f, 750.0f + t * 0.5f}; }

const Polyline& wire() {
  static const Polyline line{onWire(-1500.0f), onWire(1500.0f)};
  return line;
}

algotest::PlainImage<unsigned char>& photo() {
  static const std::unique_ptr<algotest::PlainImage<unsigned char>> image(makePhoto(KWidth, KHeight, wire(), 1500));
  return *image;
}

}  // namespace straight

void BM_WireByTwoPoints(benchmark::State& state) {
  const algotest::ImageIndexer<unsigned char> input = straight::photo().getIndexer();
  algotest::PlainImage<unsigned char> output(straight::KWidth, straight::KHeight, 4);
  algotest::ImageIndexer<unsigned char> outputIndexer = output.getIndexer();
  FindWires::FindWireByTwoPointsAlgorithm algorithm;
  FindWires::FindWireByTwoPointsParameters parameters;
  parameters.setDefaults();
  parameters.m_start_point = pixelOf(straight::onWire(300.0f));
  parameters.end_point = pixelOf(straight::onWire(-300.0f));

  for (auto _ : state) {
    parameters.prohibited_points.clear();
    algorithm.processImage(input, outputIndexer, parameters);
    benchmark::DoNotOptimize(parameters.wire_points.data());
  }
  // Two points 600 pixels apart: 86 slices of 7 along-steps (4.9 pixels), one point each.
  if (!courseIsRight(parameters, straight::wire(), 80, 1.5f)) state.SkipWithError("the course or width found is wrong");
  state.counters["points"] = static_cast<double>(parameters.wire_points.size());
}
BENCHMARK(BM_WireByTwoPoints)->Unit(benchmark::kMillisecond);

void BM_WireByTap(benchmark::State& state) {
  const algotest::ImageIndexer<unsigned char> input = straight::photo().getIndexer();
  algotest::PlainImage<unsigned char> output(straight::KWidth, straight::KHeight, 4);
  algotest::ImageIndexer<unsigned char> outputIndexer = output.getIndexer();
  const std::unique_ptr<FindWires::FindWireByTapAlgorithm> algorithm(FindWires::createFindWireByTapAlgorithm());
  FindWires::FindWireByTapParameters parameters;
  parameters.setDefaults();
  parameters.m_start_point = pixelOf(straight::onWire(40.0f));

  for (auto _ : state) {
    algorithm->processImage(input, outputIndexer, parameters);
    benchmark::DoNotOptimize(parameters.wire_points.data());
  }
  // The wire crosses the whole photo, about 2300 pixels: over 400 points at 5 pixels.
  if (!courseIsRight(parameters, straight::wire(), 400, 1.5f)) state.SkipWithError("the course or width found is wrong");
  state.counters["points"] = static_cast<double>(parameters.wire_points.size());
  state.counters["Mpixel/s"] = benchmark::Counter(straight::KWidth * straight::KHeight / 1e6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WireByTap)->Unit(benchmark::kMillisecond);

// Latency of one tap, from the tapped pixel to the whole sagging wire found (edge to edge), its
// parallel-wire check included; and how often the filter lookups found a filter already built.
void BM_TapOnSaggingWire(benchmark::State& state) {
  const algotest::ImageIndexer<unsigned char> input = sagging::photo().getIndexer();
  algotest::PlainImage<unsigned char> output(sagging::KWidth, sagging::KHeight, 4);
  algotest::ImageIndexer<unsigned char> outputIndexer = output.getIndexer();
  const std::unique_ptr<FindWires::FindWireByTapAlgorithm> algorithm(FindWires::createFindWireByTapAlgorithm());
  FindWires::FindWireByTapParameters parameters;
  parameters.setDefaults();
  parameters.m_start_point = sagging::tapPoint();

  for (auto _ : state) {
    algorithm->processImage(input, outputIndexer, parameters);
    benchmark::DoNotOptimize(parameters.wire_points.data());
  }
  const std::vector<vect2<float>>& points = parameters.wire_points;
  // About 2300 pixels of wire at 5 pixels a point; both ends at the photo's side edges.
  bool right = courseIsRight(parameters, sagging::wire(), 400, 3.0f);
  right = right && std::min(points.front().x, points.back().x) < 10.0f &&
          std::max(points.front().x, points.back().x) > sagging::KWidth - 10.0f;
  if (!right) state.SkipWithError("the sagging wire was not found from edge to edge at its width");
  const FindWires::FilterCache& cache = algorithm->filterCache();
  const double lookups = static_cast<double>(cache.hitCount() + cache.missCount());
  state.counters["points"] = static_cast<double>(points.size());
  state.counters["filter_lookups/tap"] = benchmark::Counter(lookups, benchmark::Counter::kAvgIterations);
  state.counters["filter_hit_rate"] = lookups > 0 ? static_cast<double>(cache.hitCount()) / lookups : 0.0;
}
BENCHMARK(BM_TapOnSaggingWire)->Unit(benchmark::kMillisecond);

// A path of 15 points drawn roughly along 500 pixels of the sagging wire, traced piece by piece.
void BM_PathAlongSaggingWire(benchmark::State& state) {
  const algotest::ImageIndexer<unsigned char> input = sagging::photo().getIndexer();
  algotest::PlainImage<unsigned char> output(sagging::KWidth, sagging::KHeight, 4);
  algotest::ImageIndexer<unsigned char> outputIndexer = output.getIndexer();
  FindWires::FindWireByPathAlgorithm algorithm;
  FindWires::FindWireByPathParameters parameters;
  parameters.setDefaults();
  parameters.user_provided_path = sagging::userPath();

  for (auto _ : state) {
    parameters.wire_points.clear();
    parameters.prohibited_points.clear();
    algorithm.processImage(input, outputIndexer, parameters);
    benchmark::DoNotOptimize(parameters.wire_points.data());
  }
  // On long pieces the slices lie about 10 along-steps (7 pixels) apart: some 70 points over 490 pixels.
  if (!courseIsRight(parameters, sagging::wire(), 65, 2.0f)) state.SkipWithError("the course or width found is wrong");
  state.counters["points"] = static_cast<double>(parameters.wire_points.size());
}
BENCHMARK(BM_PathAlongSaggingWire)->Unit(benchmark::kMillisecond);

}  // namespace
