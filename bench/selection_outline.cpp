// Outline build time per drawn frame for a selection on a 4000 x 3000 photo at the editor's
// eightfold selection scale, zoomed in to 1 and out to 0.1.
#include "OpenGL/ToolsUtil/SelectionContour.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int KScale = 8;
constexpr int KPhotoWidth = 4000;
constexpr int KPhotoHeight = 3000;
// The editing view the frame fills, in screen pixels.
constexpr int KScreenWidth = 2048;
constexpr int KScreenHeight = 1536;

vect2<int> scaled(int x, int y) { return {x * KScale, y * KScale}; }

// What a user marks for removal: a wire across the photo, a zigzag stroke, a row of blobs (one
// with a hole erased in it). Built once, outside the timed regions.
const SelectionContour& markedPhoto() {
  static SelectionContour* contour = [] {
    auto* selection = new SelectionContour();
    selection->resizeRows(KPhotoHeight * KScale + 1);
    selection->setClipRect(0, 0, KPhotoWidth * KScale, KPhotoHeight * KScale);
    selection->addSelectionBrush(scaled(100, 1500), scaled(3900, 1400), 6 * KScale);
    for (int x = 200; x < 3800; x += 100) {
      const int y = 1200 + ((x / 100) % 2 == 0 ? -150 : 150);
      const int nextY = 1200 + ((x / 100) % 2 == 0 ? 150 : -150);
      selection->addSelectionBrush(scaled(x, y), scaled(x + 100, nextY), 25 * KScale);
    }
    for (int i = 0; i < 12; ++i) {
      selection->addCircle(scaled(300 + 300 * i, i % 2 == 0 ? 500 : 2500), 120 * KScale);
    }
    selection->removeCircle(scaled(300, 500), 40 * KScale);
    return selection;
  }();
  return *contour;
}

bool allClosed(const std::vector<SelectionContour::Outline>& outlines) {
  for (const SelectionContour::Outline& outline : outlines) {
    if (outline.size() < 3 || outline.front().x != outline.back().x || outline.front().y != outline.back().y) {
      return false;
    }
  }
  return true;
}

// One frame's outlines at the given zoom, the view centred on the photo. The window and the row
// step are those the selection object passes: the visible part of the photo, every
// (8 / zoom)-th row clamped to 1..32.
void BM_OutlinesPerFrame(benchmark::State& state) {
  const float zoom = static_cast<float>(state.range(0)) / 10.0f;
  const SelectionContour& contour = markedPhoto();
  const int visibleWidth = std::min(KPhotoWidth, static_cast<int>(KScreenWidth / zoom));
  const int visibleHeight = std::min(KPhotoHeight, static_cast<int>(KScreenHeight / zoom));
  const int left = (KPhotoWidth - visibleWidth) / 2;
  const int top = (KPhotoHeight - visibleHeight) / 2;
  const vect2<int> topLeft = scaled(left, top);
  const vect2<int> bottomRight = scaled(left + visibleWidth, top + visibleHeight);
  const int step = std::clamp(static_cast<int>(KScale / zoom), 1, 32);

  SelectionContour::g_was_error = false;
  std::vector<SelectionContour::Outline> outlines;
  for (auto _ : state) {
    outlines = contour.getContours(topLeft, bottomRight, step);
    benchmark::DoNotOptimize(outlines.data());
  }

  if (SelectionContour::g_was_error || outlines.empty() || !allClosed(outlines)) {
    state.SkipWithError("the outlines are missing or not closed");
  }
  size_t vertices = 0;
  for (const SelectionContour::Outline& outline : outlines) vertices += outline.size();
  const double sampledRows = static_cast<double>(bottomRight.y - topLeft.y) / step;
  state.counters["zoom"] = zoom;
  state.counters["row_step"] = step;
  state.counters["outlines"] = static_cast<double>(outlines.size());
  state.counters["vertices"] = static_cast<double>(vertices);
  state.counters["sampled_rows_per_s"] = benchmark::Counter(sampledRows, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["visible_Mpx_per_s"] = benchmark::Counter(
      static_cast<double>(visibleWidth) * visibleHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// Zoom given in tenths: 10 is zoom 1, 1 is zoom 0.1.
BENCHMARK(BM_OutlinesPerFrame)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
