// Raw values of the edge-step template.
#include "algotest/algorithms/WireSelectionTool/EdgeFilter.h"

#include <cmath>

namespace FindWires {

EdgeFilter::EdgeFilter(int angle) {
  fill(angle, [](float across, float) {
    const float weight = std::exp(-across * across / 30.0f);
    return across < 0.0f ? weight : -weight;
  });
}

}  // namespace FindWires
