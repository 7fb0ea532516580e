// The settings of a wire search from one tapped point.
#pragma once

#include "algotest/algorithms/WireSelectionTool/FindWireParameters.h"
#include "algotest/algotest/ImagePoint.h"

namespace FindWires {

class FindWireByTapParameters : public FindWireParameters {
 public:
  void registerParameters() override;
  // A green circle of the finger radius around the tap.
  void updateDebugOutput() override;

  algotest::ImagePoint m_start_point;
};

}  // namespace FindWires
