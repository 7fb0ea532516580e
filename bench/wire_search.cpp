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
#include "algotest/algotest/ImagePath.h"
#include "algotest/algotest/PlainImage.h"
#include "algotest/sysutils/Random.h"

namespace {

using Polyline = std::vector<vect2<float>>;

constexpr float KWireWidth = 3.0f;
constexpr float KWireLevel = 50.0f;

float distanceToSegment(const vect2<float>& p, const vect2<float>& a, const vect2<float>& b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float lengthSq = dx * dx + dy * dy;
  const float f = lengthSq > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq, 0.0f, 1.0f) : 0.0f;
  return std::hypot(p.x - (a.x + f * dx), p.y - (a.y + f * dy));
}

float distanceToPolyline(const vect2<float>& p, const Polyline& line) {
  float best = 1e30f;
  for (size_t n = 1; n < line.size(); ++n) best = std::min(best, distanceToSegment(p, line[n - 1], line[n]));
  return best;
}

// A grainy photo (a diagonal gradient plus up to 12 grey levels of noise) with the wire along the
// polyline drawn dark and anti-aliased by pixel coverage. Only pixels near each segment are visited.
algotest::PlainImage<unsigned char>* makePhoto(int width, int height, const Polyline& wire, uint64_t seed) {
  auto* image = new algotest::PlainImage<unsigned char>(width, height, 4);
  sysutils::seedRandom(seed);
  std::vector<float> distance(static_cast<size_t>(width) * height, 1e30f);
  const float reach = KWireWidth / 2.0f + 1.0f;
  for (size_t n = 1; n < wire.size(); ++n) {
    const vect2<float>& a = wire[n - 1];
    const vect2<float>& b = wire[n];
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        float& d = distance[static_cast<size_t>(y) * width + x];
        d = std::min(d, distanceToSegment({x + 0.5f, y + 0.5f}, a, b));
      }
    }
  }
  for (int y = 0; y < height; ++y) {
    unsigned char* row = image->getRowPointer(y);
    for (int x = 0; x < width; ++x) {
      const float grain = static_cast<float>(sysutils::random() % 25) - 12.0f;
      float level = 140.0f + 60.0f * static_cast<float>(x + y) / static_cast<float>(width + height) + grain;
      const float d = distance[static_cast<size_t>(y) * width + x];
      const float coverage = std::clamp(KWireWidth / 2.0f + 0.5f - d, 0.0f, 1.0f);
      level = level * (1.0f - coverage) + KWireLevel * coverage;
      row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = static_cast<unsigned char>(level);
      row[4 * x + 3] = 255;
    }
  }
  return image;
}

// The found course lies within tolerance of the wire, has enough points and the right width.
bool courseIsRight(const FindWires::FindWireParameters& parameters, const Polyline& wire, size_t minimumPoints,
                   float tolerance) {
  if (parameters.wire_points.size() < minimumPoints) return false;
  if (parameters.wire_width < 2.5f || parameters.wire_width > 3.5f) return false;
  return std::all_of(parameters.wire_points.begin(), parameters.wire_points.end(),
                     [&](const vect2<float>& p) { return distanceToPolyline(p, wire) <= tolerance; });
}

algotest::ImagePoint pixelOf(const vect2<float>& p) { return {static_cast<int>(p.x), static_cast<int>(p.y)}; }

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

// A wire sagging across a 2048 x 1536 photo like a power line: y = 500 + 400 ((x - 1024) / 1024)^2,
// falling at 38 degrees at both edges, drawn as a polyline of 4-pixel pieces.
namespace sagging {

constexpr int KWidth = 2048;
constexpr int KHeight = 1536;

vect2<float> atX(float x) {
  const float u = (x - 1024.0f) / 1024.0f;
  return {x, 500.0f + 400.0f * u * u};
}

const Polyline& wire() {
  static const Polyline line = [] {
    Polyline made;
    for (int x = -8; x <= KWidth + 8; x += 4) made.push_back(atX(static_cast<float>(x)));
    return made;
  }();
  return line;
}

algotest::PlainImage<unsigned char>& photo() {
  static const std::unique_ptr<algotest::PlainImage<unsigned char>> image(makePhoto(KWidth, KHeight, wire(), 2048));
  return *image;
}

// A path drawn roughly along the wire from x = 800 to x = 1290 (about 500 pixels along it): a
// point every 35 pixels, alternately 3 pixels above and below the wire.
algotest::ImagePath userPath() {
  algotest::ImagePath path;
  for (int n = 0; n <= 14; ++n) {
    const vect2<float> p = atX(800.0f + 35.0f * static_cast<float>(n));
    path.push_back(pixelOf({p.x, p.y + (n % 2 == 0 ? -3.0f : 3.0f)}));
  }
  return path;
}

}  // namespace sagging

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
  parameters.m_start_point = pixelOf(sagging::atX(700.0f));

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
