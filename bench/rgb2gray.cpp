// Grey conversion of a 24-megapixel RGBA photo on one thread and on every available thread.
#include "algotest/algotest/rgb2gray.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "algotest/algotest/PlainImage.h"
#include "algotest/sysutils/Random.h"
#include "algotest/sysutils/SysUtils.h"

namespace {

constexpr int KWidth = 6000;
constexpr int KHeight = 4000;
constexpr double KMegapixels = KWidth * KHeight / 1e6;

// One noisy photo shared by every run, made once outside the timed regions.
algotest::PlainImage<unsigned char>& sourcePhoto() {
  static algotest::PlainImage<unsigned char>* photo = [] {
    auto* image = new algotest::PlainImage<unsigned char>(KWidth, KHeight, 4);
    sysutils::seedRandom(2024);
    for (int i = 0; i < image->getDataSize(); i += 4) {
      const uint32_t bits = static_cast<uint32_t>(sysutils::random());
      std::memcpy(image->getData() + i, &bits, 4);
    }
    return image;
  }();
  return *photo;
}

// Pixels spread over the image, including the corners and the rows where thread bands meet.
constexpr int KProbes[][2] = {{0, 0}, {KWidth - 1, 0}, {0, KHeight - 1}, {KWidth - 1, KHeight - 1},
                              {1234, 999}, {4321, 1000}, {17, 2000}, {5999, 3001}, {3000, 2999}};

bool probesMatch(algotest::PlainImage<unsigned char>& source, algotest::PlainImage<unsigned char>& grey) {
  for (const auto& probe : KProbes) {
    const unsigned char* pixel = source.getRowPointer(probe[1]) + 4 * probe[0];
    const int expected = (299 * pixel[0] + 587 * pixel[1] + 114 * pixel[2]) / 1000;
    if (grey.getRowPointer(probe[1])[probe[0]] != expected) return false;
  }
  return true;
}

void BM_Rgb2Gray(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  algotest::PlainImage<unsigned char>& source = sourcePhoto();
  const algotest::ImageIndexer<unsigned char> src = source.getIndexer();
  algotest::PlainImage<unsigned char> grey(KWidth, KHeight, 1);
  algotest::ImageIndexer<unsigned char> dst = grey.getIndexer();
  std::memset(grey.getData(), 0, static_cast<size_t>(grey.getDataSize()));

  for (auto _ : state) {
    algotest::rgb2gray(dst, src, threads);
    benchmark::ClobberMemory();
  }

  if (!probesMatch(source, grey)) state.SkipWithError("grey values differ from the weighted sum");
  state.counters["threads"] = threads == 0 ? sysutils::getOptimalParallelThreads() : threads;
  state.counters["Mpx/s"] = benchmark::Counter(KMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}

// 0 asks for one thread per available CPU. Wall-clock time, since the work leaves the calling thread.
BENCHMARK(BM_Rgb2Gray)->ArgName("threads")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
