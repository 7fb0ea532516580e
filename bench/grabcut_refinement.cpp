// GrabCut selection refinement and tap selection on photo-like objects: one GrabCut pass on the
// reduced picture, the whole refinement of 1 and 4 megapixel regions, and a tap of radius 200.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "algotest/algorithms/selection/CImage.h"
#include "algotest/algorithms/selection/GCMask.h"
#include "algotest/algorithms/selection/GrabCut.h"
#include "algotest/algorithms/selection/OptimizeSelection.h"
#include "algotest/algorithms/selection/SelectObjectInArea.h"
#include "algotest/sysutils/Random.h"

namespace {

// The object: an ellipse with a wavy rim, a little above the centre of a side x side picture.
struct Ellipse {
  double side;
  double radius(int x, int y, double* angle) const {
    const double dx = (x - 0.5 * side) / (0.26 * side);
    const double dy = (y - 0.48 * side) / (0.2 * side);
    *angle = std::atan2(dy, dx);
    return std::hypot(dx, dy);
  }
  bool contains(int x, int y) const {
    double angle;
    return radius(x, y, &angle) <= 1.0 + 0.08 * std::sin(5 * angle);
  }
};

// A shaded, noisy object on a textured background, with a rough brush stroke around the object:
// its rim wanders 15 to 45 pixels (at 1000 pixels; proportionally at other sizes) outside the
// object's own rim.
std::vector<unsigned char> makeScene(int side) {
  sysutils::seedRandom(2026);
  const Ellipse object{static_cast<double>(side)};
  const double scale = side / 1000.0;
  std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      unsigned char* p = &pixels[(static_cast<size_t>(y) * side + x) * 4];
      const int noise = sysutils::random() % 16;
      const int sx = static_cast<int>(x / scale);
      const int sy = static_cast<int>(y / scale);
      if (object.contains(x, y)) {
        p[0] = static_cast<unsigned char>(150 + noise + sx / 40);
        p[1] = static_cast<unsigned char>(40 + noise);
        p[2] = static_cast<unsigned char>(30 + sy / 50);
      } else {
        const int stripe = ((sx / 25 + sy / 25) % 2) * 20;
        p[0] = static_cast<unsigned char>(60 + stripe + noise);
        p[1] = static_cast<unsigned char>(140 + noise);
        p[2] = static_cast<unsigned char>(170 + stripe / 2 + sy / 20);
      }
      double angle;
      const double r = object.radius(x, y, &angle);
      const double margin = (30 + 15 * std::sin(3 * angle + 1)) / 230.0;
      p[3] = r <= 1.0 + 0.08 * std::sin(5 * angle) + margin ? image::CImage::kSelectedAlpha
                                                             : image::CImage::kUnselectedAlpha;
    }
  }
  return pixels;
}

// Share of the brushed pixels on which the refined selection agrees with the object.
double agreement(int side, const std::vector<unsigned char>& brushed, const std::vector<unsigned char>& refined) {
  const Ellipse object{static_cast<double>(side)};
  size_t inStroke = 0;
  size_t agreeing = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const size_t alpha = (static_cast<size_t>(y) * side + x) * 4 + 3;
      if (brushed[alpha] > image::CImage::kSelectedAlphaLimit) continue;
      ++inStroke;
      agreeing += (refined[alpha] <= image::CImage::kSelectedAlphaLimit) == object.contains(x, y);
    }
  }
  return static_cast<double>(agreeing) / inStroke;
}

void refineSelection(benchmark::State& state, int side) {
  const std::vector<unsigned char> scene = makeScene(side);
  std::vector<unsigned char> work(scene.size());
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(work.data(), scene.data(), scene.size());
    image::CImage image(work.data(), side, side, false);
    sysutils::seedRandom(5);
    state.ResumeTiming();
    image_algorithm::OptimizeSelection(&image);
    benchmark::DoNotOptimize(work.data());
  }
  const double share = agreement(side, scene, work);
  if (share < 0.97) state.SkipWithError("the refined selection does not follow the object");
  state.counters["agreement"] = share;
  state.counters["Mpx/s"] =
      benchmark::Counter(side * double(side) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_GrabCutRefinement(benchmark::State& state) { refineSelection(state, 1000); }
BENCHMARK(BM_GrabCutRefinement)->Unit(benchmark::kMillisecond);

void BM_OptimizeSelection2000(benchmark::State& state) { refineSelection(state, 2000); }
BENCHMARK(BM_OptimizeSelection2000)->Unit(benchmark::kMillisecond);

// Writes a binary PPM (colour) or PGM (one byte per pixel) file; false when it cannot.
bool writePnm(const std::string& path, const unsigned char* data, int width, int height, bool colour) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fprintf(file, "%s\n%d %d\n255\n", colour ? "P6" : "P5", width, height);
  const size_t bytes = static_cast<size_t>(width) * height * (colour ? 3 : 1);
  const bool written = std::fwrite(data, 1, bytes, file) == bytes;
  return std::fclose(file) == 0 && written;
}

// One GrabCut pass (fitting both models from the trimap) on the picture reduced as the refinement
// reduces it, with the brushed pixels probable foreground and the rest sure background. With
// $MENDORA_GRABCUT_EXPORT set to a folder, the reduced picture ("reduced.ppm"), the trimap
// ("trimap.pgm") and this pass's labels ("labels.pgm") are written there, so that another
// implementation can be run on the same input.
void BM_GrabCutOneIteration(benchmark::State& state) {
  constexpr int kSide = 1000;
  std::vector<unsigned char> scene = makeScene(kSide);
  image::CImage full(scene.data(), kSide, kSide, false);
  const int factor = kSide / 400 + 1;
  const std::unique_ptr<image::CImage> reduced = full.resampleImage(factor, false);
  const int width = reduced->getWidth();
  const int height = reduced->getHeight();
  const size_t count = static_cast<size_t>(width) * height;
  std::vector<unsigned char> trimap(count);
  for (size_t i = 0; i < count; ++i)
    trimap[i] = reduced->getData()[i * 4 + 3] <= image::CImage::kSelectedAlphaLimit
                    ? image_algorithm::GCMask::kProbableForeground
                    : image_algorithm::GCMask::kSureBackground;
  std::vector<unsigned char> labels(count);
  std::vector<double> bgd(image_algorithm::CGMM::kModelSize);
  std::vector<double> fgd(image_algorithm::CGMM::kModelSize);
  for (auto _ : state) {
    state.PauseTiming();
    labels = trimap;
    sysutils::seedRandom(7);
    double* bgdModel = bgd.data();
    double* fgdModel = fgd.data();
    state.ResumeTiming();
    image_algorithm::grab_cut(reduced.get(), labels.data(), 0, 0, width, height, &bgdModel, &fgdModel, 1,
                              image_algorithm::kGrabCutInitWithMask);
    benchmark::DoNotOptimize(labels.data());
  }
  // The pass must find the object: most of the stroke's rim becomes background.
  size_t kept = 0, stroke = 0;
  for (size_t i = 0; i < count; ++i) {
    if (trimap[i] != image_algorithm::GCMask::kProbableForeground) continue;
    ++stroke;
    kept += labels[i] == image_algorithm::GCMask::kProbableForeground;
  }
  const double keptShare = static_cast<double>(kept) / stroke;
  if (keptShare > 0.95 || keptShare < 0.5) state.SkipWithError("one pass did not separate the object");
  state.counters["kept"] = keptShare;
  state.counters["width"] = width;
  state.counters["height"] = height;
  state.counters["Mpx/s"] = benchmark::Counter(count / 1e6, benchmark::Counter::kIsIterationInvariantRate);

  if (const char* folder = std::getenv("MENDORA_GRABCUT_EXPORT"); folder && folder[0]) {
    std::vector<unsigned char> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) std::memcpy(&rgb[i * 3], reduced->getData() + i * 4, 3);
    const std::string base = std::string(folder) + "/";
    if (!writePnm(base + "reduced.ppm", rgb.data(), width, height, true) ||
        !writePnm(base + "trimap.pgm", trimap.data(), width, height, false) ||
        !writePnm(base + "labels.pgm", labels.data(), width, height, false))
      state.SkipWithError("cannot write the exported images");
  }
}
BENCHMARK(BM_GrabCutOneIteration)->Unit(benchmark::kMillisecond);

// A tap of radius 200 on a dark disc of radius 120 in a textured 1000 x 1000 picture.
void BM_SelectObjectInArea(benchmark::State& state) {
  constexpr int kSide = 1000;
  constexpr int kDisc = 120;
  sysutils::seedRandom(11);
  std::vector<unsigned char> scene(static_cast<size_t>(kSide) * kSide * 4);
  auto inDisc = [](int x, int y) { return std::hypot(x - 500.0, y - 500.0) <= kDisc; };
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      unsigned char* p = &scene[(static_cast<size_t>(y) * kSide + x) * 4];
      const int noise = sysutils::random() % 12;
      const int stripe = ((x / 30 + y / 30) % 2) * 15;
      p[0] = static_cast<unsigned char>(inDisc(x, y) ? 30 + noise : 190 + stripe + noise);
      p[1] = static_cast<unsigned char>(inDisc(x, y) ? 35 + noise : 180 + noise);
      p[2] = static_cast<unsigned char>(inDisc(x, y) ? 60 + noise : 160 + stripe + noise);
      p[3] = image::CImage::kUnselectedAlpha;
    }
  }
  std::vector<unsigned char> work(scene.size());
  bool selected = false;
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(work.data(), scene.data(), scene.size());
    image::CImage image(work.data(), kSide, kSide, false);
    sysutils::seedRandom(5);
    state.ResumeTiming();
    selected = image_algorithm::SelectObjectInArea(&image, {500, 500}, 200, true);
  }
  size_t right = 0, total = 0;
  for (int y = 250; y < 750; ++y) {
    for (int x = 250; x < 750; ++x) {
      ++total;
      const bool selectedHere = work[(static_cast<size_t>(y) * kSide + x) * 4 + 3] <= image::CImage::kSelectedAlphaLimit;
      right += selectedHere == inDisc(x, y);
    }
  }
  const double share = static_cast<double>(right) / total;
  state.counters["selected"] = selected;
  if (!selected || share < 0.97) state.SkipWithError("the tap did not select the disc");
  state.counters["agreement"] = share;
}
BENCHMARK(BM_SelectObjectInArea)->Unit(benchmark::kMillisecond);

}  // namespace
