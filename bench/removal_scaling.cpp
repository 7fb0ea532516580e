// Object removal at 1, 2, 4 and 8 threads on 1, 12 and 24 megapixel photos: wall and process CPU time
// of one run, and the wall time as a share of the one-thread run on the same photo and mark.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "algotest/algorithms/retouch/RetouchAlgorithm.h"
#include "algotest/algorithms/retouch/RetouchRegion.h"
#include "algotest/algotest/PlainImage.h"
#include "algotest/sysutils/Random.h"
#include "algotest/sysutils/SysUtils.h"
#include "algotest/sysutils/WorkerPool.h"
#include "first_cpus.h"

namespace {

using Image = algotest::PlainImage<unsigned char>;

struct Photo {
  int megapixels, width, height;
};

constexpr Photo KPhotos[] = {{1, 1152, 864}, {12, 4000, 3000}, {24, 6000, 4000}};

// An object of about 5 % of the photo: an ellipse a little off the centre.
struct Mark {
  double cx, cy, rx, ry;
  bool contains(int x, int y) const {
    const double u = (x + 0.5 - cx) / rx;
    const double v = (y + 0.5 - cy) / ry;
    return u * u + v * v <= 1.0;
  }
};

Mark markOf(const Photo& p) {
  const double area = 0.05 * p.width * p.height;
  const double rx = std::sqrt(area / M_PI * 1.3);
  return {p.width * 0.55, p.height * 0.48, rx, area / (M_PI * rx)};
}

// Shading, a wavy texture and grain, computed from photo coordinates so that every region cut from
// the same photo agrees.
void photoPixel(int x, int y, unsigned char* p) {
  const int texture = static_cast<int>(30 * std::sin(x * 0.21 + 0.6 * std::sin(y * 0.05)) + 20 * std::cos(y * 0.17));
  const int grain = static_cast<int>((static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u) % 9) - 4;
  p[0] = static_cast<unsigned char>(std::clamp(100 + x / 60 + texture + grain, 0, 255));
  p[1] = static_cast<unsigned char>(std::clamp(115 + y / 60 + grain, 0, 255));
  p[2] = static_cast<unsigned char>(std::clamp(140 - texture + grain, 0, 255));
  p[3] = 255;
}

struct Scene {
  algotest::ImageRect region;
  Mark mark;
  ref_ptr<Image> original;  // the region's pixels, the mark transparent
};

const Scene& sceneOf(const Photo& p) {
  static std::map<int, Scene> scenes;
  Scene& scene = scenes[p.megapixels];
  if (scene.original) return scene;
  scene.mark = markOf(p);
  const Mark& m = scene.mark;
  scene.region = retouch::computeRetouchRegion(static_cast<int>(m.cx - m.rx), static_cast<int>(m.cy - m.ry),
                                               static_cast<int>(m.cx + m.rx) + 1, static_cast<int>(m.cy + m.ry) + 1,
                                               p.width, p.height);
  const algotest::ImageRect& r = scene.region;
  scene.original = ref_ptr<Image>(new Image(r.width, r.height, 4));
  for (int y = 0; y < r.height; ++y) {
    unsigned char* row = scene.original->getRowPointer(y);
    for (int x = 0; x < r.width; ++x) {
      photoPixel(r.x + x, r.y + y, row + 4 * x);
      if (m.contains(r.x + x, r.y + y)) row[4 * x + 3] = 0;
    }
  }
  return scene;
}


// Pixels away from the mark keep their colour and the mark ends opaque.
const char* checkFill(const Scene& scene, Image& result) {
  const algotest::ImageRect& r = scene.region;
  const Mark grown{scene.mark.cx, scene.mark.cy, scene.mark.rx + 120, scene.mark.ry + 120};
  for (int y = 0; y < r.height; ++y) {
    const unsigned char* o = scene.original->getRowPointer(y);
    const unsigned char* p = result.getRowPointer(y);
    for (int x = 0; x < r.width; ++x) {
      if (scene.mark.contains(r.x + x, r.y + y)) {
        if (p[4 * x + 3] != 255) return "a pixel of the mark is not filled";
      } else if (!grown.contains(r.x + x, r.y + y) && std::memcmp(o + 4 * x, p + 4 * x, 4) != 0) {
        return "a pixel away from the mark changed";
      }
    }
  }
  return nullptr;
}

const Photo& photoOf(int megapixels) {
  for (const Photo& photo : KPhotos) {
    if (photo.megapixels == megapixels) return photo;
  }
  return KPhotos[0];
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The one-thread runs' wall times per photo; they run before the other thread counts of the photo.
std::map<int, std::vector<double>>& oneThreadWalls() {
  static std::map<int, std::vector<double>> walls;
  return walls;
}

void BM_RemovalScaling(benchmark::State& state) {
  const Photo& photo = photoOf(static_cast<int>(state.range(0)));
  const int threads = static_cast<int>(state.range(1));
  // The pool is sized from the whole affinity mask before any run narrows this thread's.
  sysutils::WorkerPool::shared();
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  sched_getaffinity(0, sizeof allowed, &allowed);
  // On the calling thread only: the passes split into as many runners as it may use CPUs.
  if (!pinToFirstCpus(threads)) {
    state.SkipWithError("fewer CPUs than threads");
    return;
  }
  const Scene& scene = sceneOf(photo);
  Image work(scene.region.width, scene.region.height, 4);
  retouch::RetouchParameters params;
  double wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(work.getData(), scene.original->getData(), static_cast<size_t>(scene.original->getDataSize()));
    params.use_alpha = true;
    params.max_downscale = 20;
    sysutils::seedRandom(5);
    algotest::ImageIndexer<unsigned char> region = work.getIndexer();
    retouch::RetouchAlgorithm algorithm;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    algorithm.processAllStages(region, photo.width, photo.height, 0, 1, params);
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  sched_setaffinity(0, sizeof allowed, &allowed);
  if (const char* problem = checkFill(scene, work)) state.SkipWithError(problem);

  if (threads == 1) oneThreadWalls()[photo.megapixels].push_back(wall);
  const double oneThread = median(oneThreadWalls()[photo.megapixels]);
  if (oneThread > 0) state.counters["vs_1_thread"] = wall / oneThread;
  state.counters["region_MP"] = scene.region.width * static_cast<double>(scene.region.height) / 1e6;
  state.counters["factor"] = params.factor;
}

BENCHMARK(BM_RemovalScaling)
    ->ArgNames({"mp", "threads"})
    ->ArgsProduct({{1, 12, 24}, {1, 2, 4, 8}})
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
