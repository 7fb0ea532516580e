// Two-point and tap wire searches on a 2000 x 1500 photo crossed by a 3-pixel wire at 30 degrees.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "algotest/algorithms/WireSelectionTool/FindWireByTapAlgorithm.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTwoPointsAlgorithm.h"
#include "algotest/algotest/PlainImage.h"
#include "algotest/sysutils/Random.h"

namespace {

constexpr int KWidth = 2000;
constexpr int KHeight = 1500;
constexpr float KWireWidth = 3.0f;
// The wire runs through the photo's centre at 30 degrees below the x axis.
constexpr float KCentreX = 1000.0f;
constexpr float KCentreY = 750.0f;
constexpr float KAlongX = 0.8660254f;
constexpr float KAlongY = 0.5f;

float distanceFromWire(float x, float y) { return std::fabs(-(x - KCentreX) * KAlongY + (y - KCentreY) * KAlongX); }

// A textured photo (gradient and grain) with the wire drawn anti-aliased, made once.
algotest::PlainImage<unsigned char>& photo() {
  static algotest::PlainImage<unsigned char>* image = [] {
    auto* made = new algotest::PlainImage<unsigned char>(KWidth, KHeight, 4);
    sysutils::seedRandom(1500);
    for (int y = 0; y < KHeight; ++y) {
      unsigned char* row = made->getRowPointer(y);
      for (int x = 0; x < KWidth; ++x) {
        const float grain = static_cast<float>(sysutils::random() % 25) - 12.0f;
        float level = 140.0f + 60.0f * static_cast<float>(x + y) / (KWidth + KHeight) + grain;
        const float coverage = std::clamp(KWireWidth / 2.0f + 0.5f - distanceFromWire(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
        level = level * (1.0f - coverage) + 50.0f * coverage;
        row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = static_cast<unsigned char>(level);
        row[4 * x + 3] = 255;
      }
    }
    return made;
  }();
  return *image;
}

algotest::ImagePoint onWire(float t) {
  return {static_cast<int>(KCentreX + t * KAlongX), static_cast<int>(KCentreY + t * KAlongY)};
}

// The found course lies on the wire and its width is measured right.
bool courseIsRight(const FindWires::FindWireParameters& parameters, size_t minimumPoints) {
  if (parameters.wire_points.size() < minimumPoints) return false;
  if (parameters.wire_width < 2.5f || parameters.wire_width > 3.5f) return false;
  return std::all_of(parameters.wire_points.begin(), parameters.wire_points.end(),
                     [](const vect2<float>& p) { return distanceFromWire(p.x, p.y) <= 1.5f; });
}

void BM_WireByTwoPoints(benchmark::State& state) {
  algotest::PlainImage<unsigned char>& image = photo();
  const algotest::ImageIndexer<unsigned char> input = image.getIndexer();
  algotest::PlainImage<unsigned char> output(KWidth, KHeight, 4);
  algotest::ImageIndexer<unsigned char> outputIndexer = output.getIndexer();
  FindWires::FindWireByTwoPointsAlgorithm algorithm;
  FindWires::FindWireByTwoPointsParameters parameters;
  parameters.setDefaults();
  parameters.m_start_point = onWire(300.0f);
  parameters.end_point = onWire(-300.0f);

  for (auto _ : state) {
    parameters.prohibited_points.clear();
    algorithm.processImage(input, outputIndexer, parameters);
    benchmark::DoNotOptimize(parameters.wire_points.data());
  }
  // Two points 600 pixels apart: 86 slices of 7 along-steps (4.9 pixels), one point each.
  if (!courseIsRight(parameters, 80)) state.SkipWithError("the course or width found is wrong");
  state.counters["points"] = static_cast<double>(parameters.wire_points.size());
}
BENCHMARK(BM_WireByTwoPoints)->Unit(benchmark::kMillisecond);

void BM_WireByTap(benchmark::State& state) {
  algotest::PlainImage<unsigned char>& image = photo();
  const algotest::ImageIndexer<unsigned char> input = image.getIndexer();
  algotest::PlainImage<unsigned char> output(KWidth, KHeight, 4);
  algotest::ImageIndexer<unsigned char> outputIndexer = output.getIndexer();
  const std::unique_ptr<FindWires::FindWireByTapAlgorithm> algorithm(FindWires::createFindWireByTapAlgorithm());
  FindWires::FindWireByTapParameters parameters;
  parameters.setDefaults();
  parameters.m_start_point = onWire(40.0f);

  for (auto _ : state) {
    algorithm->processImage(input, outputIndexer, parameters);
    benchmark::DoNotOptimize(parameters.wire_points.data());
  }
  // The wire crosses the whole photo, about 2300 pixels: over 400 points at 5 pixels.
  if (!courseIsRight(parameters, 400)) state.SkipWithError("the course or width found is wrong");
  state.counters["points"] = static_cast<double>(parameters.wire_points.size());
  state.counters["Mpixel/s"] =
      benchmark::Counter(KWidth * KHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WireByTap)->Unit(benchmark::kMillisecond);

}  // namespace
