// The wire-profile template: a bright core of the wire's width between two dark flanks.
#pragma once

#include "algotest/algorithms/WireSelectionTool/FilterMatrix16.h"

namespace FindWires {

// Answers to a line of the given width running along (sin angle, cos angle); the response is an
// absolute correlation, so dark and bright wires answer alike. The profile is weighted along the
// wire by a Gaussian so that the window's corners matter less than its middle.
class WireFilter : public FilterMatrix16 {
 public:
  WireFilter(int angle, float width);
};

// The cross profile shared with the wire-end template: +1 within the core, -1 beyond it, with a
// smooth step half a pixel wide between.
float wireProfile(float across, float width);

// The Gaussian weight of the along-wire coordinate.
float alongWireWeight(float along);

}  // namespace FindWires
