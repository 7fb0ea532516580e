// Tracing a wire between two points, measuring it at its ends and continuing it.
#include "algotest/algorithms/WireSelectionTool/FindWireByTwoPointsAlgorithm.h"

#include <algorithm>
#include <cmath>

#include "algotest/algorithms/WireSelectionTool/FindWireWithBeamSearch.h"
#include "algotest/algorithms/WireSelectionTool/ResponseSlice.h"
#include "algotest/algorithms/WireSelectionTool/RunWireSearch.h"
#include "algotest/algorithms/WireSelectionTool/WireDirectionAndWidthFinder.h"
#include "algotest/algorithms/WireSelectionTool/WireFilter.h"
#include "algotest/algorithms/WireSelectionTool/WireHypothesisSlice.h"
#include "algotest/algorithms/WireSelectionTool/WireImageHelpers.h"
#include "algotest/algotest/Timer.h"

namespace FindWires {

namespace {

// Along and across step of the trace in pixels; a 70-pixel segment gives 70 / 0.7 = 100 steps,
// which sliceLayout turns into 11 slices.
constexpr float KStep = 0.7f;
// Width given to the WireFilter that scores the central trace; the continued ends use the beam
// search's cached filters instead.
constexpr float KTraceFilterWidth = 1.5f;
// Points forbidden as removal sources past an end that is not followed: every 5 pixels up to 95.
constexpr int KProhibitedCount = 19;
constexpr float KProhibitedSpacing = 5.0f;
// The ends' directions are taken over this many curve points.
constexpr int KEndDirectionSpan = 5;

// Unit vector from one point to another; for equal points the length becomes 1e-6, so the result
// is (0, 0) instead of a division by zero.
vect2<float> unitFromTo(const vect2<float>& from, const vect2<float>& to) {
  const vect2<float> d{to.x - from.x, to.y - from.y};
  float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length == 0.0f) length = 1e-6f;
  return {d.x / length, d.y / length};
}

// Appends 19 points past end along d; the casts truncate toward zero, and nothing keeps the points
// inside the image.
void addProhibitedBeyond(std::vector<vect2<float>>& prohibited, const vect2<float>& end, const vect2<float>& d) {
  for (int n = 1; n <= KProhibitedCount; ++n) {
    const float distance = KProhibitedSpacing * static_cast<float>(n);
    prohibited.push_back({static_cast<float>(static_cast<int>(end.x + distance * d.x)),
                          static_cast<float>(static_cast<int>(end.y + distance * d.y))});
  }
}

// Follows the wire from end along d with the beam search on the default settings; the points it
// finds come back in order of distance from end.
std::vector<vect2<float>> continueWire(const algotest::ImageIndexer<unsigned char>& gray,
                                       algotest::ImageIndexer<unsigned char>& output, FilterCache& cache,
                                       FindWireParameters& defaults, const vect2<float>& end, const vect2<float>& d,
                                       float width, algotest::DebugOutput& debug) {
  // Cleared so that only this continuation's markers are copied into the caller's debug output.
  defaults.debug.clear();
  // Only the forward direction is followed; the search overwrites defaults.wire_points and marks
  // the wire's band in output.
  FindWireWithBeamSearch(&gray, &output, &cache, &defaults).SearchWires(end, d, width, false);
  debug.addFrom(defaults.debug);
  return defaults.wire_points;
}

}  // namespace

std::vector<FindWireByTwoPointsAlgorithm::SliceLayout> FindWireByTwoPointsAlgorithm::sliceLayout(
    int steps, int fingerRadius, float maxAreaMultiplier) {
  // Example: steps 100, finger radius 10 and multiplier 10 give 11 slices and widening min(100,
  // 10) = 10; with steps 0 there is one slice of finger_radius.
  const int count = steps / 10 + 1;
  const int widening = std::min(static_cast<int>(static_cast<float>(fingerRadius) * maxAreaMultiplier),
                                static_cast<int>(static_cast<float>(steps) * 0.1f));
  std::vector<SliceLayout> slices;
  for (int i = 0; i < count; ++i) {
    // Integer division keeps every along below steps, so no slice sits exactly on the start point;
    // for 100 steps the last is 1000 / 11 = 90.
    const int along = i * steps / count;
    // Position within the segment, -1 at the end point, +1 at the start point.
    const float f = steps > 0 ? 2.0f * static_cast<float>(along) / static_cast<float>(steps) - 1.0f : -1.0f;
    // The widening follows 1 - f², full in the middle: at along 45, f = -0.1 and kDev = 10 + 9 =
    // 19; at along 90, f = 0.8 and kDev = 13.
    slices.push_back({along, fingerRadius + static_cast<int>(static_cast<float>(widening) * (1.0f - f * f))});
  }
  return slices;
}

void FindWireByTwoPointsAlgorithm::processImage(const algotest::ImageIndexer<unsigned char>& input,
                                                algotest::ImageIndexer<unsigned char>& output,
                                                FindWireByTwoPointsParameters& parameters) {
  // Cleared before the search starts, so that a failed search takes back every point it found.
  parameters.wire_points.clear();
  if (!acceptsWireOutput(output, parameters)) return;
  runWireSearch(parameters, [&] { findWire(input, output, parameters); });
}

void FindWireByTwoPointsAlgorithm::findWire(const algotest::ImageIndexer<unsigned char>& input,
                                            algotest::ImageIndexer<unsigned char>& output,
                                            FindWireByTwoPointsParameters& parameters) {
  parameters.debug.clear();
  parameters.wire_points.clear();
  parameters.wire_width = 0;
  const ScopedTimerPhase phase("FindWireByTwoPointsAlgorithm", input.getWidth() * input.getHeight());
  const algotest::ImageIndexer<unsigned char> gray = getGrayImageIfNeeded(input);

  vect2<float> endPoint{static_cast<float>(parameters.end_point.x), static_cast<float>(parameters.end_point.y)};
  vect2<float> startPoint{static_cast<float>(parameters.m_start_point.x),
                          static_cast<float>(parameters.m_start_point.y)};
  const float right = static_cast<float>(gray.getWidth() - 1);
  const float bottom = static_cast<float>(gray.getHeight() - 1);
  // If clipping to the image fails, the search ends with the curve empty and width 0.
  if (!clipSegment(endPoint, startPoint, 0.0f, 0.0f, right, bottom)) return;

  // u points from the end point to the start point, so along index 0 is the end point and larger
  // indices move toward the start.
  const vect2<float> u = unitFromTo(endPoint, startPoint);
  const WireCoordinateSpace space = WireCoordinateSpace::make(endPoint, u, KStep, KStep, &gray);
  const float length = std::hypot(startPoint.x - endPoint.x, startPoint.y - endPoint.y);
  const int steps = static_cast<int>(length / KStep);
  const WireFilter filter(wireFilterAngle(u.x, u.y), KTraceFilterWidth);

  const std::vector<SliceLayout> slices =
      sliceLayout(steps, parameters.finger_radius, parameters.max_area_multiplier);
  ref_ptr<WireHypothesisSlice> last;
  for (const SliceLayout& slice : slices) {
    ResponseSlice responses(slice.kDev, parameters.noise_threshold);
    computeSliceResponses(responses, filter, space, slice.along, nullptr);
    // The first slice is seeded with shift_dev; each later one is chained to the previous with
    // non_straight_penalty, so the traceback from the last slice yields one cell per slice.
    last = last ? ref_ptr<WireHypothesisSlice>(new WireHypothesisSlice(last, responses, parameters.non_straight_penalty))
                : ref_ptr<WireHypothesisSlice>(new WireHypothesisSlice(parameters.shift_dev, responses));
  }
  const vect2<int> best = last->bestCell();
  std::vector<vect2<int>> path;
  // The traceback starts at the last slice, the one nearest the start point, so path[n] belongs to
  // slices[size - 1 - n] and the curve runs from the start side to the end side.
  traceHypothesisPath(last, path, best.x, best.y);
  last.release();

  std::vector<vect2<float>>& curve = parameters.wire_points;
  for (size_t n = 0; n < path.size(); ++n) {
    const vect2<int> pixel = space.at(slices[slices.size() - 1 - n].along, path[n].x);
    // The half-pixel offset puts the curve point at the pixel's centre.
    vect2<float> point{static_cast<float>(pixel.x) + 0.5f, static_cast<float>(pixel.y) + 0.5f};
    vect2<float> previous = curve.empty() ? point : curve.back();
    // A point is kept only when its segment from the previously kept point passes the clip; the
    // first point is checked against itself.
    if (clipSegment(point, previous, 0.0f, 0.0f, right, bottom)) curve.push_back(point);
    parameters.debug.addCircle({static_cast<float>(pixel.x), static_cast<float>(pixel.y)}, KRed, "", 2.0f);
  }
  algotest::Timer::notifyTime("Central part trace complete");

  const int n = static_cast<int>(curve.size());
  // With fewer than 3 curve points no width is measured, nothing is continued and no prohibited
  // points are added.
  if (n >= 3) {
    // The ends are measured and continued with the default settings, not the caller's.
    FindWireParameters defaults;
    defaults.setDefaults();
    WireDirectionAndWidthFinder finder(&defaults);

    // Direction over up to the last 5 points, pointing outward past the end point; for n = 8 it
    // runs from curve[3] to curve[7].
    const vect2<float> endDirection = unitFromTo(curve[std::max(n - KEndDirectionSpan, 0)], curve[n - 1]);
    float width = 0.0f;
    finder.findWireWidthAndAdjustStartPoint(gray, endDirection, curve[n - 1], width);
    parameters.wire_width = width;
    algotest::Timer::notifyTime("Adjust start point complete");
    if (parameters.continue_end) {
      const std::vector<vect2<float>> beyond =
          continueWire(gray, output, m_cache, defaults, curve[n - 1], endDirection, width, parameters.debug);
      curve.insert(curve.end(), beyond.begin(), beyond.end());
      algotest::Timer::notifyTime("Continue end complete");
    } else {
      addProhibitedBeyond(parameters.prohibited_points, curve[n - 1], endDirection);
    }

    // The end-side insertions only append, so curve[0] to curve[n - 1] still hold the traced
    // points here; this direction points outward past the start.
    const vect2<float> startDirection = unitFromTo(curve[std::min(KEndDirectionSpan, n - 1)], curve[0]);
    if (parameters.continue_start) {
      float startWidth = 0.0f;
      finder.findWireWidthAndAdjustStartPoint(gray, startDirection, curve[0], startWidth);
      // The reported width is the larger of the two end widths; without start continuation it is
      // the end's width alone.
      parameters.wire_width = std::max(parameters.wire_width, startWidth);
      const std::vector<vect2<float>> beyond =
          continueWire(gray, output, m_cache, defaults, curve[0], startDirection, startWidth, parameters.debug);
      // Farthest first, so the curve keeps running from the start side to the end side.
      curve.insert(curve.begin(), beyond.rbegin(), beyond.rend());
      algotest::Timer::notifyTime("Continue start complete");
    } else {
      addProhibitedBeyond(parameters.prohibited_points, curve[0], startDirection);
    }
  }
}

}  // namespace FindWires
