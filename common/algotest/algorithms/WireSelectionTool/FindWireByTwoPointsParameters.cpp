// Registration and markers of the two-points search's settings.
#include "algotest/algorithms/WireSelectionTool/FindWireByTwoPointsParameters.h"
#include "algotest/algorithms/WireSelectionTool/WireImageHelpers.h"

namespace FindWires {

namespace {

// Integer pixel coordinates as floats, with no half-pixel offset.
vect2<float> toFloat(const algotest::ImagePoint& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

}  // namespace

void FindWireByTwoPointsParameters::registerParameters() {
  // The shared settings come first, then the two points and this search's own switches.
  FindWireParameters::registerParameters();
  addParameter(m_start_point)->define("m_start_point", "start point for image search algorithm");
  addParameter(end_point)->define("end_point", "end point of image search algorithm");
  addParameter(continue_start)
      ->define("continue_start", false, true, false, "if true try to continue given wire in start direction");
  addParameter(continue_end)
      ->define("continue_end", false, true, false, "if true try to continue given wire in end direction");
  // Read by sliceLayout, which caps the middle widening at finger_radius times this value and at a
  // tenth of the steps.
  addParameter(max_area_multiplier)
      ->define("max_area_multiplier", 0.0f, 10.0f, 10.0f, "how many times start area can be multiplied");
}

void FindWireByTwoPointsParameters::updateDebugOutput() {
  debug.clear();
  // Both circles use finger_radius, the area the user's points are searched in.
  const float radius = static_cast<float>(finger_radius);
  debug.addCircle(toFloat(m_start_point), KGreen, "", radius);
  // The start circle is drawn even before its descriptor is ready; the line and the end circle
  // wait for it.
  if (getDescriptor(m_start_point)->isReady()) {
    debug.addLine(toFloat(m_start_point), toFloat(end_point), KRed, "");
    debug.addCircle(toFloat(end_point), KGreen, "", radius);
  }
}

}  // namespace FindWires
