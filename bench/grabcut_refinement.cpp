// GrabCut refinement of a rough brush selection on a 1-megapixel photo-like object.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "algotest/algorithms/selection/CImage.h"
#include "algotest/algorithms/selection/OptimizeSelection.h"
#include "algotest/sysutils/Random.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 1000;

// The object: an ellipse with a wavy rim, at the centre of the picture.
bool isObject(int x, int y) {
  const double dx = (x - 500) / 260.0;
  const double dy = (y - 480) / 200.0;
  const double angle = std::atan2(dy, dx);
  return std::hypot(dx, dy) <= 1.0 + 0.08 * std::sin(5 * angle);
}

// A shaded, noisy object on a textured background, with a rough brush stroke around the object:
// its rim wanders 15 to 45 pixels outside the object's own rim.
std::vector<unsigned char> makeScene() {
  sysutils::seedRandom(2026);
  std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      unsigned char* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
      const int noise = sysutils::random() % 16;
      if (isObject(x, y)) {
        p[0] = static_cast<unsigned char>(150 + noise + x / 40);
        p[1] = static_cast<unsigned char>(40 + noise);
        p[2] = static_cast<unsigned char>(30 + y / 50);
      } else {
        const int stripe = ((x / 25 + y / 25) % 2) * 20;
        p[0] = static_cast<unsigned char>(60 + stripe + noise);
        p[1] = static_cast<unsigned char>(140 + noise);
        p[2] = static_cast<unsigned char>(170 + stripe / 2 + y / 20);
      }
      const double dx = (x - 500) / 260.0;
      const double dy = (y - 480) / 200.0;
      const double angle = std::atan2(dy, dx);
      const double margin = (30 + 15 * std::sin(3 * angle + 1)) / 230.0;
      const bool brushed = std::hypot(dx, dy) <= 1.0 + 0.08 * std::sin(5 * angle) + margin;
      p[3] = brushed ? 128 : 255;
    }
  }
  return pixels;
}

// Share of the brushed pixels on which the refined selection agrees with the object.
double agreement(const std::vector<unsigned char>& brushed, const std::vector<unsigned char>& refined) {
  size_t inStroke = 0;
  size_t agreeing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const size_t alpha = (static_cast<size_t>(y) * kWidth + x) * 4 + 3;
      if (brushed[alpha] > image::CImage::kSelectedAlphaLimit) {
        continue;
      }
      ++inStroke;
      agreeing += (refined[alpha] <= image::CImage::kSelectedAlphaLimit) == isObject(x, y);
    }
  }
  return static_cast<double>(agreeing) / inStroke;
}

void BM_GrabCutRefinement(benchmark::State& state) {
  const std::vector<unsigned char> scene = makeScene();
  std::vector<unsigned char> work(scene.size());
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(work.data(), scene.data(), scene.size());
    image::CImage image(work.data(), kWidth, kHeight, false);
    state.ResumeTiming();
    image_algorithm::OptimizeSelection(&image);
    benchmark::DoNotOptimize(work.data());
  }
  const double share = agreement(scene, work);
  if (share < 0.97) {
    state.SkipWithError("the refined selection does not follow the object");
  }
  state.counters["agreement"] = share;
  state.counters["Mpx/s"] =
      benchmark::Counter(kWidth * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GrabCutRefinement)->Unit(benchmark::kMillisecond);

}  // namespace
