// The wire-end template: the wire's core on one half of the window against the other half.
#pragma once

#include "algotest/algorithms/WireSelectionTool/FilterMatrix16.h"

namespace FindWires {

// Answers strongly where a wire of the given width stops at the centre: side +1 makes the half
// ahead along (sin angle, cos angle) positive and the half behind negative, side -1 the opposite.
class WireEndFilter : public FilterMatrix16 {
 public:
  WireEndFilter(int angle, float width, int side);
};

}  // namespace FindWires
