// Brush-stroke throughput of the run-length selection and the editor's selection contour at the editor's selection scale.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "OpenGL/ToolsUtil/SelectionContour.h"
#include "algotest/algotest/ImageSelection.h"
#include "algotest/sysutils/Random.h"

namespace {

// A 4000 x 3000 photo in the editor's units of 1/8 pixel.
constexpr int kSelectionScale = 8;
constexpr float kWidth = 4000 * kSelectionScale;
constexpr int kHeight = 3000 * kSelectionScale;

// A finger stroke wandering over the photo: steps of about 12 photo pixels with gentle turns.
std::vector<vect2<float>> makeStroke(size_t points) {
  // A fixed seed gives every call, and so every brush radius and both benchmarks, the same stroke,
  // so their results compare.
  sysutils::seedRandom(2026);
  const auto uniform = [] { return static_cast<float>(sysutils::random()) / sysutils::KRandomMax; };
  std::vector<vect2<float>> stroke;
  vect2<float> at{kWidth / 2, kHeight / 2.0f};
  float heading = 0;
  const float step = 12.0f * kSelectionScale;
  for (size_t i = 0; i < points; ++i) {
    stroke.push_back(at);
    // The heading drifts by at most 0.4 radians either way per step, which keeps the turns gentle.
    heading += (uniform() - 0.5f) * 0.8f;
    at.x += step * std::cos(heading);
    at.y += step * std::sin(heading);
    // A step that leaves the photo turns the stroke round by half a turn and clamps the point to
    // the last column and row, so every later point falls on a valid row.
    if (at.x < 0 || at.x >= kWidth || at.y < 0 || at.y >= kHeight) {
      heading += 3.14159265f;
      at.x = std::fmin(std::fmax(at.x, 0.0f), kWidth - 1);
      at.y = std::fmin(std::fmax(at.y, 0.0f), static_cast<float>(kHeight - 1));
    }
  }
  return stroke;
}

// Each row is a flat list of inclusive start and end pairs. It passes when its count is even, each
// start is at most its end, and at least one free column separates neighbouring runs: [2,5,7,9]
// passes, but [2,5,6,9] fails since 5 + 1 >= 6.
bool rowsAreWellFormed(const algotest::ImageSelection& selection) {
  for (const algotest::ImageSelection::Row& row : selection.rows()) {
    if (row.size() % 2 != 0) {
      return false;
    }
    for (size_t i = 0; i < row.size(); i += 2) {
      if (row[i] > row[i + 1] || (i + 2 < row.size() && row[i + 1] + 1 >= row[i + 2])) {
        return false;
      }
    }
  }
  return true;
}

// A linear scan over the inclusive pairs: x = 5 is held by [2,5], x = 6 is not.
bool rowHoldsColumn(const algotest::ImageSelection::Row& row, int x) {
  for (size_t i = 0; i < row.size(); i += 2) {
    if (row[i] <= x && x <= row[i + 1]) {
      return true;
    }
  }
  return false;
}

// Argument: brush radius in photo pixels.
void BM_BrushStroke(benchmark::State& state) {
  // The radius is scaled into selection units: argument 40 gives 320.
  const float radius = static_cast<float>(state.range(0)) * kSelectionScale;
  const std::vector<vect2<float>> stroke = makeStroke(8192);
  algotest::ImageSelection selection;
  selection.setImageHeight(kHeight);

  size_t segment = 0;
  int64_t rowsTouched = 0;
  for (auto _ : state) {
    // Segments cycle through the 8191 neighbouring point pairs, so after the last pair the brush
    // paints again over an already selected stroke.
    const vect2<float>& from = stroke[segment % (stroke.size() - 1)];
    const vect2<float>& to = stroke[segment % (stroke.size() - 1) + 1];
    selection.drawBrush(from, to, radius, true);
    // The rows the segment's band covers, clipped to the image: from.y 100, to.y 120 and radius 40
    // give rows 60 to 160, 101 rows.
    const float top = std::fmax(0.0f, std::ceil(std::fmin(from.y, to.y) - radius));
    const float bottom = std::fmin(kHeight - 1.0f, std::floor(std::fmax(from.y, to.y) + radius));
    rowsTouched += static_cast<int64_t>(bottom - top) + 1;
    ++segment;
  }

  // The end point of the last segment drawn, found with the loop's own index arithmetic.
  const vect2<float>& last = stroke[(segment - 1) % (stroke.size() - 1) + 1];
  // The stroke keeps y non-negative, so the cast floors it to the row holding the point.
  const int lastRow = static_cast<int>(last.y);
  if (!rowHoldsColumn(selection.rows()[lastRow], static_cast<int>(last.x))) {
    state.SkipWithError("the last stroke point is not selected");
    return;
  }
  if (!rowsAreWellFormed(selection)) {
    state.SkipWithError("a row holds unsorted, overlapping or touching runs");
    return;
  }
  // kIsRate divides each total by the elapsed time, giving segments and rows per second.
  state.counters["segments/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rowsTouched), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BrushStroke)->Arg(5)->Arg(40)->Arg(150);

// The same stroke through the editor's selection contour, which a user's brush goes through.
void BM_EditorBrushStroke(benchmark::State& state) {
  const int radius = static_cast<int>(state.range(0)) * kSelectionScale;
  const std::vector<vect2<float>> floats = makeStroke(8192);
  std::vector<vect2<int>> stroke;
  // The contour takes integer points, so each stroke point is truncated toward zero.
  for (const vect2<float>& p : floats) stroke.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
  SelectionContour contour;
  contour.resizeRows(kHeight + 1);
  contour.setClipRect(0, 0, static_cast<int>(kWidth), kHeight);

  size_t segment = 0;
  for (auto _ : state) {
    const size_t i = segment % (stroke.size() - 1);
    contour.addSelectionBrush(stroke[i], stroke[i + 1], radius);
    ++segment;
  }

  const vect2<int>& last = stroke[(segment - 1) % (stroke.size() - 1) + 1];
  const std::vector<vect3<int>> runs = contour.getSelection();
  const bool selected = std::any_of(runs.begin(), runs.end(), [&last](const vect3<int>& run) {
    // Runs come as (x, y, length) triples: a run covers columns x to x + z - 1 of row y.
    return run.y == last.y && run.x <= last.x && last.x < run.x + run.z;
  });
  if (!selected) {
    state.SkipWithError("the last stroke point is not selected");
    return;
  }
  state.counters["segments/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EditorBrushStroke)->Arg(5)->Arg(40)->Arg(150);

}  // namespace
