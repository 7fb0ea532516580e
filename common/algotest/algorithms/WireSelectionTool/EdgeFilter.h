// The edge-step template: one side of the line against the other.
#pragma once

#include "algotest/algorithms/WireSelectionTool/FilterMatrix16.h"

namespace FindWires {

// Answers to a brightness step along (sin angle, cos angle), for wires seen as the border of a
// darker region; it has no width and no weighting along the line.
class EdgeFilter : public FilterMatrix16 {
 public:
  explicit EdgeFilter(int angle);
};

}  // namespace FindWires
