// Tracing a wire piece by piece along the corners of a drawn path.
#include "algotest/algorithms/WireSelectionTool/FindWireByPathAlgorithm.h"

#include <cmath>
#include <new>

#include "algotest/algorithms/WireSelectionTool/CurveApproximator.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTwoPointsAlgorithm.h"
#include "algotest/algorithms/WireSelectionTool/RunWireSearch.h"
#include "algotest/algorithms/WireSelectionTool/WireImageHelpers.h"
#include "algotest/algotest/algotest_log.h"

namespace FindWires {

namespace {
// The pieces search a wider band than the path's own tolerance.
constexpr float KPieceRadiusScale = 1.5f;
// A mean width beyond this means a piece went wrong; it is reported as no width.
constexpr float KLargestMeanWidth = 10000.0f;
}  // namespace

FindWireByPathAlgorithm* createFindWireByPathAlgorithm() { return new (std::nothrow) FindWireByPathAlgorithm; }

void FindWireByPathAlgorithm::processImage(const algotest::ImageIndexer<unsigned char>& input,
                                           algotest::ImageIndexer<unsigned char>& output,
                                           FindWireByPathParameters& parameters) {
  if (parameters.finger_radius <= 0) {
    ALGOTEST_LOG_ERROR("Wire path not traced: its tolerance finger_radius is %d, it must be positive",
                       parameters.finger_radius);
    parameters.wire_width = 0;
    return;
  }
  if (!acceptsWireOutput(output, parameters)) return;
  runWireSearch(parameters, [&] { tracePieces(input, output, parameters); });
}

void FindWireByPathAlgorithm::tracePieces(const algotest::ImageIndexer<unsigned char>& input,
                                          algotest::ImageIndexer<unsigned char>& output,
                                          FindWireByPathParameters& parameters) {
  const ScopedTimerPhase phase("FindWireByPath", input.getWidth() * input.getHeight());
  // The pieces share this grey image instead of converting the input again each.
  const algotest::ImageIndexer<unsigned char> gray = getGrayImageIfNeeded(input);
  const std::vector<algotest::ImagePoint> corners =
      CurveApproximator(static_cast<float>(parameters.finger_radius)).approximate(parameters.user_provided_path);

  FindWireByTwoPointsParameters piece;
  piece.setDefaults();
  static_cast<FindWireParameters&>(piece) = parameters;
  piece.max_area_multiplier = 1.0f;
  piece.finger_radius = static_cast<int>(static_cast<float>(parameters.finger_radius) * KPieceRadiusScale);

  const int pieces = static_cast<int>(corners.size()) - 1;
  float widthSum = 0.0f;
  for (int n = pieces - 1; n >= 0; --n) {
    piece.m_start_point = corners[n + 1];
    piece.end_point = corners[n];
    piece.continue_start = n == pieces - 1 && parameters.continue_wire;
    piece.continue_end = n == 0 && parameters.continue_wire;
    // Each piece reports only its own prohibited points.
    piece.prohibited_points.clear();
    FindWireByTwoPointsAlgorithm().findWire(gray, output, piece);
    parameters.debug.addFrom(piece.debug);
    parameters.wire_points.insert(parameters.wire_points.end(), piece.wire_points.begin(), piece.wire_points.end());
    parameters.prohibited_points.insert(parameters.prohibited_points.end(), piece.prohibited_points.begin(),
                                        piece.prohibited_points.end());
    widthSum += piece.wire_width;
  }
  const float mean = pieces > 0 ? widthSum / static_cast<float>(pieces) : 0.0f;
  parameters.wire_width = std::fabs(mean) > KLargestMeanWidth ? 0.0f : mean;
}

}  // namespace FindWires
