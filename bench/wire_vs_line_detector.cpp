// The wire tap beside OpenCV's fast line detector on the same photo with a sagging wire, in one run.
// Built only by bench/compare_wire.sh (the detector comes from libopencv-contrib-dev).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc/fast_line_detector.hpp>

#include "algotest/algorithms/WireSelectionTool/FindWireByTapAlgorithm.h"
#include "wire_photos.h"

namespace {

namespace sagging = wire_photos::sagging;

// A detected segment lies on the wire when both its ends are this close to the drawn course (the
// detector finds the wire's two edges, 1.5 pixels either side of it).
constexpr float KOnWireDistance = 3.0f;

double lengthOf(const wire_photos::Polyline& line) {
  double length = 0;
  for (size_t n = 1; n < line.size(); ++n) length += std::hypot(line[n].x - line[n - 1].x, line[n].y - line[n - 1].y);
  return length;
}

// From the tapped pixel to the wire's course, width and band, on the RGBA photo.
void BM_Tap(benchmark::State& state) {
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
  double onWire = 0;
  for (size_t n = 1; n < parameters.wire_points.size(); ++n) {
    const vect2<float>& a = parameters.wire_points[n - 1];
    const vect2<float>& b = parameters.wire_points[n];
    if (wire_photos::distanceToPolyline(a, sagging::wire()) <= KOnWireDistance &&
        wire_photos::distanceToPolyline(b, sagging::wire()) <= KOnWireDistance) {
      onWire += std::hypot(b.x - a.x, b.y - a.y);
    }
  }
  if (parameters.wire_points.size() < 400) state.SkipWithError("the tap did not find the wire");
  state.counters["wire_found_px"] = onWire;
  state.counters["wire_px"] = lengthOf(sagging::wire());
}
BENCHMARK(BM_Tap)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every line segment in the same photo, from the RGBA pixels (grey conversion included, as in the tap).
void BM_FastLineDetector(benchmark::State& state) {
  algotest::PlainImage<unsigned char>& photo = sagging::photo();
  const cv::Mat rgba(sagging::KHeight, sagging::KWidth, CV_8UC4, photo.getRowPointer(0),
                     static_cast<size_t>(photo.getRowPointer(1) - photo.getRowPointer(0)));
  const cv::Ptr<cv::ximgproc::FastLineDetector> detector = cv::ximgproc::createFastLineDetector();
  cv::Mat grey;
  std::vector<cv::Vec4f> segments;
  for (auto _ : state) {
    cv::cvtColor(rgba, grey, cv::COLOR_RGBA2GRAY);
    segments.clear();
    detector->detect(grey, segments);
    benchmark::DoNotOptimize(segments.data());
  }
  double onWire = 0;
  int onWireCount = 0;
  for (const cv::Vec4f& s : segments) {
    const vect2<float> a{s[0], s[1]};
    const vect2<float> b{s[2], s[3]};
    if (wire_photos::distanceToPolyline(a, sagging::wire()) <= KOnWireDistance &&
        wire_photos::distanceToPolyline(b, sagging::wire()) <= KOnWireDistance) {
      onWire += std::hypot(b.x - a.x, b.y - a.y);
      ++onWireCount;
    }
  }
  if (segments.empty()) state.SkipWithError("the detector found no segment");
  state.counters["segments"] = static_cast<double>(segments.size());
  state.counters["segments_on_wire"] = onWireCount;
  state.counters["wire_found_px"] = onWire;
  state.counters["wire_px"] = lengthOf(sagging::wire());
}
BENCHMARK(BM_FastLineDetector)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
