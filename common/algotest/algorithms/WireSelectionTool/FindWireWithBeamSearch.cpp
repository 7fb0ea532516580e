// The beam search along a wire, the choice of its true end, and the marking of its band.
#include "algotest/algorithms/WireSelectionTool/FindWireWithBeamSearch.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "algotest/algorithms/WireSelectionTool/MarkSelection.h"
#include "algotest/algorithms/WireSelectionTool/ResponseSlice.h"
#include "algotest/algorithms/WireSelectionTool/SearchTaskThreads.h"
#include "algotest/algorithms/WireSelectionTool/WireDirectionAndWidthFinder.h"
#include "algotest/algorithms/WireSelectionTool/WireEndFilter.h"
#include "algotest/algotest/algotest_assert.h"
#include "algotest/sysutils/SysUtils.h"
#include "algotest/algorithms/WireSelectionTool/WireImageHelpers.h"

namespace FindWires {

namespace {

// Colour of markers after a suspected end; once set, it stays for the rest of that segment.
constexpr unsigned int KSuspectColor = 0x8080FF;
// Slices are 5 pixels apart along the wire, lateral cells 1 pixel apart.
constexpr float KSliceStep = 5.0f;
constexpr float KLateralStep = 1.0f;
// Slice indices 0 to 50; at 51 a segment ends and may be continued by a new one.
constexpr int KMaxSlicesPerSegment = 51;
// The lateral half-range grows as i + 2, so slice 0 spans ±2 cells and slice 18 onward ±20.
constexpr int KMaxLateralRange = 20;
// A segment whose best lateral index drifts further than this is ended and re-aligned.
constexpr int KMaxDrift = 8;
// How far ahead of the last visible slice the next segment's direction is aimed.
constexpr int KLookAheadSlices = 20;
// Both sides of the start are judged together, with up to this many points of the other side.
constexpr int KContextPoints = 20;
// A segment shorter than this many visible slices is not continued.
constexpr int KMinSlicesToContinue = 5;


// Unit normal of a -> b, the direction turned by 90 degrees; equal points give (0, 0).
vect2<float> unitNormal(const vect2<float>& a, const vect2<float>& b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  float length = std::sqrt(dx * dx + dy * dy);
  if (length == 0.0f) length = 1e-6f;
  return {-dy / length, dx / length};
}

// Signed distance of p from the line through a with unit normal n.
float distanceFromLine(const vect2<int>& p, const vect2<float>& a, const vect2<float>& n) {
  return (static_cast<float>(p.x) - a.x) * n.x + (static_cast<float>(p.y) - a.y) * n.y;
}

// The largest response (at least 0) of a filter over the 3 x 3 pixels around p.
float largestAround(const FilterMatrix16& filter, const algotest::ImageIndexer<unsigned char>& gray,
                    const vect2<int>& p, float noise) {
  // Starting at 0 makes negative responses count as 0.
  float largest = 0.0f;
  for (int y = p.y - 1; y <= p.y + 1; ++y) {
    for (int x = p.x - 1; x <= p.x + 1; ++x) largest = std::max(largest, filter.getResponse(gray, {x, y}, noise));
  }
  return largest;
}

// Puts the first `count` points of from, last first, before the points of to.
void prependReversed(std::vector<vect2<int>>& to, const std::vector<vect2<int>>& from, int count) {
  // from.rend() - count to from.rend() is the first count points backwards; for [p0, p1, p2] and
  // count 2 it inserts p1, p0. count must not exceed from.size().
  to.insert(to.begin(), from.rend() - count, from.rend());
}

}  // namespace

void FindWireWithBeamSearch::SearchWires(vect2<float> start, vect2<float> direction, float width,
                                         bool bothDirections) {
  // Slice budget shared by all segments of one direction; a 1000 x 800 output gives 360 slices,
  // about 1800 pixels at 5 pixels a slice.
  const int remaining = (m_output->getWidth() + m_output->getHeight()) / 5;
  std::vector<vect2<int>> points[2];
  std::vector<int> stops[2];
  // Task 0 follows direction, task 1 its opposite; each writes only its own points and stops.
  SearchTaskThreads::run(sysutils::getOptimalParallelThreads(), 2, [&](int task) {
    if (task == 1 && !bothDirections) return;
    const float sign = task == 0 ? 1.0f : -1.0f;
    const WireCoordinateSpace space = WireCoordinateSpace::make(start, {sign * direction.x, sign * direction.y},
                                                                KSliceStep, KLateralStep, m_gray);
    WireBeamSearch(&space, width, nullptr, remaining, points[task], stops[task]);
  });

  std::vector<vect2<int>>& a = points[0];
  std::vector<vect2<int>>& b = points[1];
  // Context from each side runs up to its first suspected stop, at most 20 points; b with 30
  // points and a first stop at 12 gives kB = 12.
  const int kB = std::min(stops[1].empty() ? static_cast<int>(b.size()) : stops[1].front(), KContextPoints);
  const int kA = std::min(stops[0].empty() ? static_cast<int>(a.size()) : stops[0].front(), KContextPoints);
  // Copied before a grows, since b is given a's own first points.
  const std::vector<vect2<int>> ownA(a.begin(), a.begin() + kA);
  prependReversed(a, b, kB);
  // Stop indices move by the kB points put in front.
  for (int& stop : stops[0]) stop += kB;
  prependReversed(b, ownA, kA);
  for (int& stop : stops[1]) stop += kA;
  // With the other side reversed in front, each line fit runs through the start instead of
  // beginning at it.
  testPossibleStops(a, stops[0], width);
  testPossibleStops(b, stops[1], width);
  // The context points are dropped again; min keeps the erase within the points left.
  a.erase(a.begin(), a.begin() + std::min<size_t>(kB, a.size()));
  b.erase(b.begin(), b.begin() + std::min<size_t>(kA, b.size()));

  std::vector<vect2<float>>& wire = m_parameters->wire_points;
  wire.clear();
  // b is reversed so the wire runs from the far end of the backward side, through the start, to
  // the far end of the forward side.
  for (auto p = b.rbegin(); p != b.rend(); ++p) wire.push_back({p->x + 0.5f, p->y + 0.5f});
  if (!a.empty() && !b.empty()) {
    const int ddx = a.front().x - b.front().x;
    const int ddy = a.front().y - b.front().y;
    // Sides whose first points lie more than 3 pixels apart get their midpoint between them; (10,
    // 0) and (6, 0) give 16 > 9 and add (8.5, 0.5).
    if (ddx * ddx + ddy * ddy > 9) {
      wire.push_back({(a.front().x + b.front().x) * 0.5f + 0.5f, (a.front().y + b.front().y) * 0.5f + 0.5f});
    }
  }
  for (const vect2<int>& p : a) wire.push_back({p.x + 0.5f, p.y + 0.5f});

  for (size_t n = 1; n < wire.size(); ++n) {
    const vect2<int> q0{static_cast<int>(std::floor(wire[n - 1].x + 0.5f)),
                        static_cast<int>(std::floor(wire[n - 1].y + 0.5f))};
    const vect2<int> q1{static_cast<int>(std::floor(wire[n].x + 0.5f)), static_cast<int>(std::floor(wire[n].y + 0.5f))};
    // Each consecutive pair is rounded to pixels and its band marked in the output, with the width
    // truncated to an integer.
    MarkSelection(*m_output, q0, q1, static_cast<int>(width));
  }
}

void FindWireWithBeamSearch::WireBeamSearch(const WireCoordinateSpace* space, float width,
                                            ref_ptr<WireHypothesisSlice> firstSlice, int remaining,
                                            std::vector<vect2<int>>& points, std::vector<int>& possibleStops) {
  const WireCoordinateSpace& frame = *space;
  FindWireParameters& p = *m_parameters;
  // A start whose slice 0 has neither lateral cell -6 nor 6 inside the image adds no points.
  if (!frame.contains(frame.at(0, -6)) && !frame.contains(frame.at(0, 6))) return;

  const int angle = wireFilterAngle(frame.direction.x, frame.direction.y);
  // The filter comes from the shared cache by type, angle and width, so repeated segments reuse
  // it.
  const FilterMatrix16& filter = *m_cache->getFilter(static_cast<EFilterType>(p.use_edge_filter), angle, width);

  // t is the last visible slice and (kt, st) its best cell; they stay 0 until a slice passes the
  // visibility test.
  int t = 0;
  int kt = 0;
  int st = 0;
  bool hardStop = false;
  ref_ptr<WireHypothesisSlice> last = firstSlice;
  int i = 0;
  for (;;) {
    const int kDev = std::min(i + 2, KMaxLateralRange);
    ResponseSlice responses(kDev, p.noise_threshold);
    computeSliceResponses(responses, filter, frame, i, nullptr);
    if (p.show_debug) {
      // Both directions start at the same pixels, so their paintings would overlap.
      const std::lock_guard<std::mutex> lock(m_debug_paint_mutex);
      paintSliceResponses(responses, frame, i, *m_output);
    }
    last = last ? ref_ptr<WireHypothesisSlice>(new WireHypothesisSlice(last, responses, p.non_straight_penalty))
                : ref_ptr<WireHypothesisSlice>(new WireHypothesisSlice(p.shift_dev, responses));
    const vect2<int> best = last->bestCell();
    const float response = responses.response(best.x);
    // Visible only when above both the absolute floor and signal_to_noise times the slice's lower
    // quartile; quartile 0.1 with ratio 3 needs more than 0.3.
    if (response > p.minimal_filter_response && response > p.signal_to_noise * responses.lowerQuartileResponse()) {
      t = i;
      kt = best.x;
      st = best.y;
    }
    // Hard stop, with no continuation: the best cell left the image, or, for t = 10 and a gap of
    // 5, slice 16 is reached without a visible slice.
    if (!frame.contains(frame.at(i, best.x)) || t < i - p.max_allowed_gap) {
      hardStop = true;
      break;
    }
    // Soft ends: the budget is used up or the best cell drifted past ±8; these still allow a
    // continuation.
    if (i > remaining || best.x < -KMaxDrift || best.x > KMaxDrift) break;
    if (++i == KMaxSlicesPerSegment) break;
  }

  // One (k, s) per slice of the chain, the last slice first; a continued segment's chain also holds
  // the continuation slice it started from, which is no slice of this segment.
  std::vector<vect2<int>> path;
  traceHypothesisPath(last, path, kt, st);
  // After reversal, path[j + firstOfSegment] belongs to slice j of this segment.
  std::reverse(path.begin(), path.end());
  const int firstOfSegment = firstSlice ? 1 : 0;

  const WireEndFilter endAhead(angle, width, 1);
  const WireEndFilter endBehind(angle, width, -1);
  unsigned int circleColor = KGreen;
  unsigned int lineColor = KRed;
  // Slice 0 is skipped, since it is the start or the continuation point, and slices past the last
  // visible one are dropped.
  for (int j = 1; j <= t; ++j) {
    const vect2<int> point = frame.at(j, path[j + firstOfSegment].x);
    const float wireMax = largestAround(filter, *m_gray, point, p.noise_threshold);
    const float endMax = std::max(largestAround(endAhead, *m_gray, point, p.noise_threshold),
                                  largestAround(endBehind, *m_gray, point, p.noise_threshold));
    const vect2<float> at = toFloat(point);
    p.debug.addCircle(at, circleColor, "", 2.0f);
    p.debug.addLine(at, {at.x + frame.normal.x * 20.0f * wireMax, at.y + frame.normal.y * 20.0f * wireMax}, lineColor,
                    "");
    const vect2<float> ahead{at.x + 2.0f * frame.direction.x, at.y + 2.0f * frame.direction.y};
    p.debug.addLine(ahead, {ahead.x + frame.normal.x * 20.0f * endMax, ahead.y + frame.normal.y * 20.0f * endMax},
                    KGreen, "");
    // The wire may end here when an end filter responds almost as strongly as the wire filter:
    // wireMax 0.4 and endMax 0.39 exceed 0.38.
    if (static_cast<double>(endMax) > 0.95 * static_cast<double>(wireMax)) {
      if (p.m_stop_at_first_gap) {
        hardStop = true;
        break;
      }
      circleColor = lineColor = KSuspectColor;
      // The index the next point will have in points, which also holds earlier segments' points.
      possibleStops.push_back(static_cast<int>(points.size()));
    }
    points.push_back(point);
  }

  if (points.size() >= 2) {
    const vect2<int>& end = points.back();
    const vect2<int>& before = points[points.size() - 2];
    // One step past the last point; if that pixel is outside the image it is kept and the search
    // stops, so the wire reaches the border.
    const vect2<int> beyond{2 * end.x - before.x, 2 * end.y - before.y};
    if (!frame.contains(beyond)) {
      points.push_back(beyond);
      hardStop = true;
    }
  }

  // Continued only with budget left, more than 5 visible slices and no hard stop.
  if (remaining - i < 1 || t <= KMinSlicesToContinue || hardStop) return;
  const vect2<int> s = frame.at(t, kt);
  // st is the lateral shift per slice, so the new direction aims 20 slices past t; kt 2 and st 1
  // aim at lateral cell 22.
  const vect2<int> q = frame.at(t + KLookAheadSlices, kt + KLookAheadSlices * st);
  const vect2<float> direction{static_cast<float>(q.x - s.x), static_cast<float>(q.y - s.y)};
  vect2<float> start = toFloat(s);
  float newWidth = 0.0f;
  WireDirectionAndWidthFinder(m_parameters).findWireWidthAndAdjustStartPoint(*m_gray, direction, start, newWidth);
  // Width changes by at most 1 per segment: width 4 and a measured 7 give 5.
  if (std::fabs(width - newWidth) > 1.0f) newWidth = newWidth > width ? width + 1.0f : width - 1.0f;
  const WireCoordinateSpace next = WireCoordinateSpace::make(start, direction, frame.along_step, frame.across_step, m_gray);
  // The new segment's chain starts from slice t's cell, keeping the shift continuous; it is the
  // extra entry firstOfSegment skips.
  const ref_ptr<WireHypothesisSlice> continuation(new WireHypothesisSlice(last, kt, st));
  last.release();
  firstSlice.release();
  // remaining shrinks by the slices used, which bounds the recursion.
  WireBeamSearch(&next, newWidth, continuation, remaining - i, points, possibleStops);
}

void FindWireWithBeamSearch::testPossibleStops(std::vector<vect2<int>>& points, std::vector<int>& possibleStops,
                                               float width) {
  const int count = static_cast<int>(points.size());
  // Fewer than 4 points are left unchanged.
  if (count < 4) return;
  // The full length is always a candidate stop, as the last one.
  if (possibleStops.empty() || possibleStops.back() != count) possibleStops.push_back(count);
  if (possibleStops.front() < 3) return;

  FindWireParameters& p = *m_parameters;
  const float tolerance = width + 2.0f;
  int accepted = -1;
  vect2<float> a{0, 0};
  vect2<float> b{0, 0};
  // Each candidate d fits a line to the first d points; if the points up to the next candidate
  // stray more than width + 2 from it, the wire is cut at d. With stops [8, 15, 30], a point of
  // the first 30 off the 15-point fit keeps 15.
  for (size_t n = 0; n < possibleStops.size(); ++n) {
    const int d = possibleStops[n];
    const int m = n + 1 < possibleStops.size() ? possibleStops[n + 1] : d;
    if (d < 3) continue;
    accepted = d;
    linearRegression(points.data(), points.data() + d, a, b);
    if (m == d) break;
    const vect2<float> normal = unitNormal(a, b);
    const bool leavesLine = std::any_of(points.begin(), points.begin() + m, [&](const vect2<int>& point) {
      return std::fabs(distanceFromLine(point, a, normal)) > tolerance;
    });
    if (leavesLine) break;
  }

  const vect2<float> normal = unitNormal(a, b);
  // If the kept points all lie near the final fit they are projected onto it, removing the trace's
  // jitter.
  const bool straight = std::none_of(points.begin(), points.begin() + accepted, [&](const vect2<int>& point) {
    return std::fabs(distanceFromLine(point, a, normal)) > tolerance;
  });
  if (straight) {
    p.debug.addLine(a, b, KGreen, "");
    for (int n = 0; n < accepted; ++n) {
      const float off = distanceFromLine(points[n], a, normal);
      points[n] = {static_cast<int>(std::floor(static_cast<float>(points[n].x) - off * normal.x + 0.5f)),
                   static_cast<int>(std::floor(static_cast<float>(points[n].y) - off * normal.y + 0.5f))};
    }
  } else {
    p.debug.addLine(a, b, KRed, "");
  }
  // Points past the accepted stop are discarded.
  points.resize(static_cast<size_t>(accepted));
  for (const vect2<int>& point : points) p.debug.addCircle(toFloat(point), KRed, "", 2.0f);
}

void FindWireWithBeamSearch::linearRegression(const vect2<int>* beg, const vect2<int>* end, vect2<float>& a,
                                              vect2<float>& b) {
  ALGOTEST_ASSERT(end-beg >= 2);
  const double n = static_cast<double>(end - beg);
  double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
  for (const vect2<int>* p = beg; p != end; ++p) {
    sx += p->x;
    sy += p->y;
    sxx += static_cast<double>(p->x) * p->x;
    sxy += static_cast<double>(p->x) * p->y;
    syy += static_cast<double>(p->y) * p->y;
  }
  // Scaled covariance terms; the direction is the row (cxx, cxy), or (cxy, cyy) when that is near
  // zero, so points sharing one x give (0, cyy), a vertical line.
  const double cxx = n * sxx - sx * sx;
  const double cxy = n * sxy - sx * sy;
  const double cyy = n * syy - sy * sy;
  double ux = cxx;
  double uy = cxy;
  if (std::sqrt(ux * ux + uy * uy) <= 0.001) {
    ux = cxy;
    uy = cyy;
  }
  const double length = std::sqrt(ux * ux + uy * uy);
  if (length > 0) {
    ux /= length;
    uy /= length;
  }
  const double mx = sx / n;
  const double my = sy / n;
  const vect2<int>& first = *beg;
  const vect2<int>& lastPoint = *(end - 1);
  // The segment is centred on the mean and is as long as the first-to-last distance.
  const double h = 0.5 * std::hypot(lastPoint.x - first.x, lastPoint.y - first.y);
  a = {static_cast<float>(mx - h * ux), static_cast<float>(my - h * uy)};
  b = {static_cast<float>(mx + h * ux), static_cast<float>(my + h * uy)};
  const auto squaredFromFirst = [&first](const vect2<float>& v) {
    const float dx = v.x - static_cast<float>(first.x);
    const float dy = v.y - static_cast<float>(first.y);
    return dx * dx + dy * dy;
  };
  // a is the end nearer the first point, so a -> b runs in point order.
  if (squaredFromFirst(a) > squaredFromFirst(b)) std::swap(a, b);
}

}  // namespace FindWires
