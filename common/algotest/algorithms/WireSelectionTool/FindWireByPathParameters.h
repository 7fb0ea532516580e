// The settings of a wire search along a path the user drew.
#pragma once

#include "algotest/algorithms/WireSelectionTool/FindWireParameters.h"
#include "algotest/algotest/ImagePath.h"

namespace FindWires {

class FindWireByPathParameters : public FindWireParameters {
 public:
  const char* getName() const override { return "FindWireByPathParameters"; }
  void registerParameters() override;
  void updateDebugOutput() override { debug.clear(); }

  algotest::ImagePath user_provided_path;
  bool continue_wire = false;
};

}  // namespace FindWires
