// Object removal on synthetic photos: seconds per megapixel of region, with a check of the fill.
#include "algotest/algorithms/retouch/RetouchAlgorithm.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "algotest/algotest/PlainImage.h"
#include "algotest/sysutils/Random.h"
#include "algotest/sysutils/SysUtils.h"

namespace {

using Image = algotest::PlainImage<unsigned char>;

struct Scene {
  int width, height;      // the region
  int photoWidth, photoHeight;  // the photo it was cut from (steers the downscale factor)
  int holeX0, holeY0, holeX1, holeY1;  // the mark, ends excluded
};

// 1 MP region with a centred 10% mark from a 12 MP photo; the same region as a whole small photo;
// a 2 MP region of a 24 MP photo with a long, thin mark.
constexpr Scene KScenes[] = {
    {1000, 1000, 4000, 3000, 342, 342, 658, 658},
    {1000, 1000, 1000, 1000, 342, 342, 658, 658},
    {2000, 1000, 6000, 4000, 200, 480, 1800, 520},
};

// Shading, a repeating texture and a little noise: a photo-like surface that has a right answer.
unsigned char* pixel(Image& image, int x, int y) { return image.getRowPointer(y) + 4 * x; }

Image* makePhoto(const Scene& s) {
  auto* image = new Image(s.width, s.height, 4);
  sysutils::seedRandom(77);
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const int texture = static_cast<int>(35 * std::sin(x * 0.39) + 25 * std::cos(y * 0.27));
      const int noise = sysutils::random() % 9 - 4;
      unsigned char* p = pixel(*image, x, y);
      p[0] = static_cast<unsigned char>(std::clamp(110 + x / 40 + texture + noise, 0, 255));
      p[1] = static_cast<unsigned char>(std::clamp(120 + y / 40 + noise, 0, 255));
      p[2] = static_cast<unsigned char>(std::clamp(130 - texture + noise, 0, 255));
      p[3] = 255;
    }
  }
  return image;
}

bool inHole(const Scene& s, int x, int y) { return x >= s.holeX0 && x < s.holeX1 && y >= s.holeY0 && y < s.holeY1; }

// Pixels farther than the feather band from the mark are unchanged, the hole is opaque, and the fill
// continues the texture (mean error well below the texture's amplitude).
const char* checkFill(const Scene& s, Image& original, Image& result, int factor) {
  const int band = 5 * factor + 1;
  long error = 0;
  long holePixels = 0;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const unsigned char* o = pixel(original, x, y);
      const unsigned char* r = pixel(result, x, y);
      const bool nearHole = x >= s.holeX0 - band && x < s.holeX1 + band && y >= s.holeY0 - band && y < s.holeY1 + band;
      if (!nearHole && std::memcmp(o, r, 4) != 0) return "a pixel away from the mark changed";
      if (!inHole(s, x, y)) continue;
      if (r[3] != 255) return "a filled pixel is not opaque";
      for (int k = 0; k < 3; ++k) error += std::abs(o[k] - r[k]);
      ++holePixels;
    }
  }
  if (static_cast<double>(error) / (3.0 * holePixels) > 20) return "the fill does not continue the texture";
  return nullptr;
}

void BM_ObjectRemoval(benchmark::State& state) {
  const Scene& s = KScenes[state.range(0)];
  static Image* originals[std::size(KScenes)] = {};
  Image*& original = originals[state.range(0)];
  if (!original) original = makePhoto(s);
  Image work(s.width, s.height, 4);
  retouch::RetouchAlgorithm algorithm;
  retouch::RetouchParameters params;

  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(work.getData(), original->getData(), static_cast<size_t>(original->getDataSize()));
    for (int y = s.holeY0; y < s.holeY1; ++y)
      for (int x = s.holeX0; x < s.holeX1; ++x) pixel(work, x, y)[3] = 0;
    params.max_downscale = 20;
    sysutils::seedRandom(5);
    algotest::ImageIndexer<unsigned char> region = work.getIndexer();
    state.ResumeTiming();
    algorithm.processAllStages(region, s.photoWidth, s.photoHeight, 0, 1, params);
  }

  if (const char* problem = checkFill(s, *original, work, params.factor)) state.SkipWithError(problem);
  const double regionMegapixels = s.width * s.height / 1e6;
  state.counters["factor"] = params.factor;
  state.counters["threads"] = sysutils::getOptimalParallelThreads();
  state.counters["s/MP"] = benchmark::Counter(regionMegapixels, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
}

// Wall-clock time: the patch search and the renderer run on worker threads.
BENCHMARK(BM_ObjectRemoval)
    ->ArgName("scene")
    ->DenseRange(0, static_cast<int>(std::size(KScenes)) - 1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
