// Box-filter reduction of a 6000 x 4000 RGBA photo, whole and streamed in bands of 16 rows.
#include "algotest/algotest/ImageResizer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "algotest/sysutils/Random.h"

namespace {

constexpr int KWidth = 6000;
constexpr int KHeight = 4000;
constexpr int KStride = 4 * KWidth;
constexpr int KBandRows = 16;
constexpr double KSourceMegapixels = KWidth * KHeight / 1e6;

using Bytes = std::vector<unsigned char>;

// One noisy photo shared by every run, made once outside the timed regions.
const Bytes& sourcePhoto() {
  static const Bytes photo = [] {
    Bytes image(static_cast<size_t>(KStride) * KHeight);
    sysutils::seedRandom(2024);
    for (size_t i = 0; i < image.size(); i += 4) {
      const uint32_t bits = static_cast<uint32_t>(sysutils::random());
      std::memcpy(&image[i], &bits, 4);
    }
    return image;
  }();
  return photo;
}

// The mean colour of the source pixels that land on destination pixel (dx, dy): source column x
// lands on x * w / KWidth, row y on y * h / KHeight.
bool pixelMatches(const Bytes& source, const Bytes& result, int w, int h, int dx, int dy) {
  uint64_t sums[3] = {0, 0, 0};
  uint64_t count = 0;
  for (int y = 0; y < KHeight; ++y) {
    if (static_cast<int64_t>(y) * h / KHeight != dy) continue;
    for (int x = 0; x < KWidth; ++x) {
      if (static_cast<int64_t>(x) * w / KWidth != dx) continue;
      for (int c = 0; c < 3; ++c) sums[c] += source[static_cast<size_t>(y) * KStride + 4 * x + c];
      ++count;
    }
  }
  const unsigned char* pixel = &result[4 * (static_cast<size_t>(dy) * w + dx)];
  for (int c = 0; c < 3; ++c) {
    if (pixel[c] != sums[c] / count) return false;
  }
  return pixel[3] == 255;
}

bool probesMatch(const Bytes& source, const Bytes& result, int w, int h) {
  const int probes[][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 3}, {w / 3, h / 2}};
  for (const auto& probe : probes) {
    if (!pixelMatches(source, result, w, h, probe[0], probe[1])) return false;
  }
  return true;
}

void reportAndCheck(benchmark::State& state, const Bytes& result, int w, int h) {
  if (!probesMatch(sourcePhoto(), result, w, h)) state.SkipWithError("reduced pixels differ from the block means");
  state.counters["src Mpx/s"] = benchmark::Counter(KSourceMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ResizeWhole(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  const Bytes& source = sourcePhoto();
  Bytes result(4u * w * h);
  for (auto _ : state) {
    ImageResizer resizer(KWidth, KHeight, w, h);
    resizer.resize(source.data(), result.data(), 0);
    benchmark::ClobberMemory();
  }
  reportAndCheck(state, result, w, h);
}

void BM_ResizeInBands(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  const Bytes& source = sourcePhoto();
  Bytes result(4u * w * h);
  int written = 0;
  for (auto _ : state) {
    ImageResizer resizer(KWidth, KHeight, w, h);
    written = 0;
    for (int y = 0; y < KHeight; y += KBandRows) {
      written += resizer.resizeStep(&source[static_cast<size_t>(y) * KStride], &result[4u * w * written], KBandRows, 0);
    }
    benchmark::ClobberMemory();
  }
  if (written != h) {
    state.SkipWithError("the bands did not write every destination row");
    return;
  }
  reportAndCheck(state, result, w, h);
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"w", "h"})->Args({3000, 2000})->Args({1024, 683})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ResizeWhole)->Apply(sizes);
BENCHMARK(BM_ResizeInBands)->Apply(sizes);

}  // namespace
