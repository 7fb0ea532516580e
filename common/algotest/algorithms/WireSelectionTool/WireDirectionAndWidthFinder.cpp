// Direction tests around a tap and the width and centre measurement across a wire.
#include "algotest/algorithms/WireSelectionTool/WireDirectionAndWidthFinder.h"

#include <cmath>
#include <memory>
#include <vector>

#include "algotest/algorithms/WireSelectionTool/FilterCache.h"
#include "algotest/algorithms/WireSelectionTool/ResponseSlice.h"
#include "algotest/algorithms/WireSelectionTool/WireCoordinateSpace.h"
#include "algotest/algorithms/WireSelectionTool/WireHypothesisSlice.h"
#include "algotest/algorithms/WireSelectionTool/WireImageHelpers.h"

namespace FindWires {

namespace {

// The direction test samples every 0.7 pixels along and across, and keeps every third slice.
constexpr float KTestStep = 0.7f;
constexpr int KTestSliceEvery = 3;
constexpr float KTestFilterWidth = 1.5f;
// Twelve directions 30 degrees apart cover 0 to 330, the whole circle, because each test runs one
// way from the tap.
constexpr int KDirectionsTested = 12;
constexpr int KDirectionAngleStep = 30;
// The width measurement: widths from 1 in half pixels, offsets within 5 pixels in half pixels.
constexpr float KMaxOffset = 5.0f;
// The widths tried start up to 5 pixels; the limit grows by 5, to at most 20, while the best
// response keeps turning up at the widest width tried so far.
constexpr float KWidthLimitStep = 5.0f;
constexpr float KWidestWidth = 20.0f;
constexpr float KNarrowestWidth = 1.5f;


}  // namespace

// Builds hypothesis slices along a straight line from the tap. When the path through them beats
// m_best_score, the start, direction and score are kept and the answer is true. With debug, the
// path is drawn even when it loses.
bool WireDirectionAndWidthFinder::testDirection(const algotest::ImageIndexer<unsigned char>& gray,
                                                vect2<float> point, float angle,
                                                algotest::ImageIndexer<unsigned char>* debug) {
  FindWireParameters& p = *m_parameters;
  const float length = static_cast<float>(p.finger_radius) + 20.0f;
  const double radians = static_cast<double>(angle) * 3.14159265358979323846 / 180.0;
  const vect2<float> v{static_cast<float>(std::cos(radians)) * length, static_cast<float>(std::sin(radians)) * length};
  float vLength = std::sqrt(v.x * v.x + v.y * v.y);
  if (vLength == 0.0f) vLength = 1e-6f;
  const WireCoordinateSpace space = WireCoordinateSpace::make(point, v, KTestStep, KTestStep, &gray);
  const std::unique_ptr<FilterMatrix16> filter(
      createFilter(static_cast<EFilterType>(p.use_edge_filter), wireFilterAngle(space.direction.x, space.direction.y),
                   KTestFilterWidth));

  // Example: finger_radius 10 gives length 30 and 30 / 0.7 = 42 samples, so slices 0, 3, … 39 are
  // built (14 slices).
  const int count = static_cast<int>(vLength / KTestStep);
  if (count < 1) return false;

  ref_ptr<WireHypothesisSlice> last;
  std::vector<int> sliceIndices;
  for (int i = 0; i < count; i += KTestSliceEvery) {
    // The lateral window widens by shift_dev per kept slice, a cone from the tap's finger radius.
    // Example: radius 10, shift_dev 2, slice 9 gives K 16.
    const int kDev = p.finger_radius + (p.shift_dev * i) / KTestSliceEvery;
    ResponseSlice responses(kDev, p.noise_threshold);
    computeSliceResponses(responses, *filter, space, i, nullptr);
    if (i == 0) {
      // Fading only the first slice favours paths that start near the tap.
      responses.fadeFromCentre(p.start_point_fade);
      last = ref_ptr<WireHypothesisSlice>(new WireHypothesisSlice(p.shift_dev, responses));
    } else {
      last = ref_ptr<WireHypothesisSlice>(new WireHypothesisSlice(last, responses, p.non_straight_penalty));
    }
    sliceIndices.push_back(i);
  }

  const vect2<int> best = last->bestCell();
  const float score = last->score(best.x, best.y);
  // Without debug, a losing direction returns before its path is traced.
  if (!debug && !(score > m_best_score)) return false;

  std::vector<vect2<int>> path;
  traceHypothesisPath(last, path, best.x, best.y);
  if (debug) {
    for (size_t n = 0; n < path.size(); ++n) {
      // The path runs back from the last slice, so path[n] belongs to the n-th slice from the end.
      const int i = sliceIndices[sliceIndices.size() - 1 - n];
      p.debug.addCircle(toFloat(space.at(i, path[n].x)), KGreen, "", 1.0f);
    }
  }
  if (!(score > m_best_score)) return false;
  m_best_score = score;
  // The start lies on the first slice, at path.back(); the end lies at sample count with the last
  // slice's lateral index. The direction is their integer difference, about the test length long
  // and not normalised.
  m_best_start = space.at(0, path.back().x);
  const vect2<int> end = space.at(count, path.front().x);
  m_best_direction = {end.x - m_best_start.x, end.y - m_best_start.y};
  if (debug) p.debug.addArrow(toFloat(m_best_start), toFloat(end), KRed, "");
  return true;
}

bool WireDirectionAndWidthFinder::findStartPointAndDirection(const algotest::ImageIndexer<unsigned char>& gray,
                                                             vect2<float>& point, vect2<float>& direction,
                                                             float& width,
                                                             algotest::ImageIndexer<unsigned char>* debug) {
  // Reset so that each call compares only its own twelve directions.
  m_best_score = WireHypothesisSlice::KNoScore;
  int bestAngle = 0;
  for (int n = 0; n < KDirectionsTested; ++n) {
    const int angle = n * KDirectionAngleStep;
    if (testDirection(gray, point, static_cast<float>(angle), nullptr)) bestAngle = angle;
  }
  if (debug) testDirection(gray, point, static_cast<float>(bestAngle), debug);
  point = toFloat(m_best_start);
  direction = toFloat(m_best_direction);
  findWireWidthAndAdjustStartPoint(gray, direction, point, width);
  return true;
}

// Tries every width at 21 offsets across the wire, −5 to +5 in half pixels, and keeps the width
// and offset of the single strongest response. It then moves the point onto that offset and draws
// the outcome.
void WireDirectionAndWidthFinder::findWireWidthAndAdjustStartPoint(const algotest::ImageIndexer<unsigned char>& gray,
                                                                   const vect2<float>& direction, vect2<float>& point,
                                                                   float& width) {
  FindWireParameters& p = *m_parameters;
  const int angle = wireFilterAngle(direction.x, direction.y);
  float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (length == 0.0f) length = 1e-6f;
  const vect2<float> u{direction.x / length, direction.y / length};

  float bestResponse = WireHypothesisSlice::KNoScore;
  float bestWidth = 0.0f;
  float bestOffset = 0.0f;
  float limit = KWidthLimitStep;
  std::vector<vect2<float>> largestPerWidth;  // (width, largest response)
  // halves 2 gives width 1. With limit 5 the widths are 1 to 5 (9 widths); a new best at width 5
  // raises the limit to 10, and so on up to 20.
  for (int halves = 2; static_cast<float>(halves) * 0.5f <= limit; ++halves) {
    const float w = static_cast<float>(halves) * 0.5f;
    const std::unique_ptr<FilterMatrix16> filter(createFilter(static_cast<EFilterType>(p.use_edge_filter), angle, w));
    float largest = 0.0f;
    for (int step = 0; step <= 4 * static_cast<int>(KMaxOffset); ++step) {
      const float l = -KMaxOffset + 0.5f * static_cast<float>(step);
      // The offset runs along the normal (−u.y, u.x), truncated to a pixel.
      const vect2<int> sample{static_cast<int>(point.x - l * u.y), static_cast<int>(point.y + l * u.x)};
      // A point far outside the image (a tap beyond its edge) would read beyond the clamped border.
      if (!FilterMatrix16::fitsIndexer(gray, sample)) continue;
      const float response = filter->getResponse(gray, sample, p.noise_threshold);
      largest = std::max(largest, response);
      if (response > bestResponse) {
        if (limit < KWidestWidth && w == limit) limit += KWidthLimitStep;
        bestResponse = response;
        bestWidth = w;
        bestOffset = l;
      }
    }
    largestPerWidth.push_back({w, largest});
  }

  // Adding 0.5 moves the point onto the centre of the sample pixel that truncation chose.
  point = {point.x + 0.5f - bestOffset * u.y, point.y + bestOffset * u.x + 0.5f};
  // A best width at or below 1.5, including 0 when no sample was scored, becomes 1.5.
  width = bestWidth > KNarrowestWidth ? bestWidth : KNarrowestWidth;

  const vect2<float> half{-u.y * width / 2.0f, u.x * width / 2.0f};
  p.debug.addLine({point.x - half.x, point.y - half.y}, {point.x + half.x, point.y + half.y}, KRed, "");
  // The debug bar chart starts to the right of the wire: one bar per width tried, as wide as the
  // width and 20 × its largest response tall, with the chosen width in green.
  float left = point.x + 2.0f * width + 3.0f;
  for (const vect2<float>& tried : largestPerWidth) {
    p.debug.addRect({left, point.y}, {left + tried.x, point.y + 20.0f * tried.y}, tried.x == width ? KGreen : KRed,
                    "");
    left += tried.x + 1.0f;
  }
}

}  // namespace FindWires
