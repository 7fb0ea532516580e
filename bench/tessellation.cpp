// Speed of lasso triangulation through the GLU tessellator, per input point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "OpenGL/GLUtils/PolygonTessellation.h"
#include "algotest/sysutils/Random.h"

namespace {

// A free-hand loop around a circle of radius 1000, its points moved outwards at random by up to
// 40 pixels, as a hand-drawn lasso is.
std::vector<float> makeLasso(int points) {
  sysutils::seedRandom(11);
  std::vector<float> xy;
  for (int i = 0; i < points; ++i) {
    const double angle = 2 * M_PI * i / points;
    const double radius = 1000 + 40.0 * sysutils::random() / sysutils::KRandomMax;
    xy.push_back(static_cast<float>(radius * std::cos(angle)));
    xy.push_back(static_cast<float>(radius * std::sin(angle)));
  }
  return xy;
}

double shoelaceArea(const std::vector<float>& xy) {
  double twice = 0;
  const size_t n = xy.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    twice += double(xy[2 * i]) * xy[2 * j + 1] - double(xy[2 * j]) * xy[2 * i + 1];
  }
  return std::fabs(twice) / 2;
}

// Sums the area of the reported triangles, whatever primitive carried them.
class AreaSum : public PolygonCallbackFunctor {
 public:
  void operator()(const float* xyz, int count, unsigned int type) override {
    for (int i = 0; i + 2 < count; i += type == 0x0004 /* GL_TRIANGLES */ ? 3 : 1) {
      const float* a = type == 0x0006 /* GL_TRIANGLE_FAN */ ? xyz : &xyz[i * 3];
      const float* b = &xyz[(i + 1) * 3];
      const float* c = &xyz[(i + 2) * 3];
      area += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2;
    }
  }
  double area = 0;
};

void BM_CalcPoly(benchmark::State& state) {
  const std::vector<float> lasso = makeLasso(static_cast<int>(state.range(0)));
  AreaSum sum;
  setPolygonCallbackFunc(&sum);
  for (auto _ : state) {
    sum.area = 0;
    benchmark::DoNotOptimize(calcPoly(lasso));
  }
  setPolygonCallbackFunc(nullptr);
  const double expected = shoelaceArea(lasso);
  if (std::fabs(sum.area - expected) > expected * 1e-5) state.SkipWithError("the triangles do not cover the lasso");
  state.counters["points/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CalcPoly)->Arg(100)->Arg(500)->Arg(2000);

}  // namespace
