// Raw values of the wire-profile template.
#include "algotest/algorithms/WireSelectionTool/WireFilter.h"

#include <algorithm>
#include <cmath>

namespace FindWires {

float wireProfile(float across, float width) {
  const float core = width / 2.0f - 0.25f;
  const float step = (width / 2.0f + 0.25f) - core;
  // With width 3 the core ends at 1.25 and the step spans 1.25 to 1.75: across 1.0 gives +1,
  // across 1.5 gives 0, and across 2 gives -1.
  const float u = std::clamp((std::fabs(across) - core) / step, 0.0f, 1.0f);
  const float smooth = u * u * (3.0f - 2.0f * u);
  return 1.0f - 2.0f * smooth;
}

float alongWireWeight(float along) {
  // Along 0 weighs 1, and along 10 weighs exp(-1), about 0.37.
  return static_cast<float>(std::exp(-static_cast<double>(along * along) / 100.0));
}

WireFilter::WireFilter(int angle, float width) {
  fill(angle, [width](float across, float along) { return wireProfile(across, width) * alongWireWeight(along); });
}

}  // namespace FindWires
