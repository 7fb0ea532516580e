// Registration and markers of the tap search's settings.
#include "algotest/algorithms/WireSelectionTool/FindWireByTapParameters.h"
#include "algotest/algorithms/WireSelectionTool/WireImageHelpers.h"

namespace FindWires {

void FindWireByTapParameters::registerParameters() {
  // The shared settings are registered too; without them setDefaults would leave their members at
  // the in-class zeros.
  FindWireParameters::registerParameters();
  addParameter(m_start_point)->define("m_start_point", "tap point for image search algorithm");
}

void FindWireByTapParameters::updateDebugOutput() {
  // Cleared first so only the current tap is drawn, not circles left by earlier calls.
  debug.clear();
  debug.addCircle({static_cast<float>(m_start_point.x), static_cast<float>(m_start_point.y)}, KGreen, "",
                  static_cast<float>(finger_radius));
}

}  // namespace FindWires
