// The settings of a wire search between two given points.
#pragma once

#include "algotest/algorithms/WireSelectionTool/FindWireParameters.h"
#include "algotest/algotest/ImagePoint.h"

namespace FindWires {

class FindWireByTwoPointsParameters : public FindWireParameters {
 public:
  void registerParameters() override;
  // Circles around both points and the line between them, once the start point is set.
  void updateDebugOutput() override;

  algotest::ImagePoint m_start_point;
  algotest::ImagePoint end_point;
  bool continue_start = false;
  bool continue_end = false;
  float max_area_multiplier = 0;
};

}  // namespace FindWires
