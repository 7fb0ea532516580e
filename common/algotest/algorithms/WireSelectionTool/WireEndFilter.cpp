// Raw values of the wire-end template.
#include "algotest/algorithms/WireSelectionTool/WireEndFilter.h"

#include <algorithm>

#include "algotest/algorithms/WireSelectionTool/WireFilter.h"

namespace FindWires {

WireEndFilter::WireEndFilter(int angle, float width, int side) {
  fill(angle, [width, side](float across, float along) {
    const float core = std::max(wireProfile(across, width), 0.0f) * alongWireWeight(along);
    // The core's negative flanks are clipped to 0, so only the core counts; with side -1 and along
    // 3 the product is -3, which negates the core on that half.
    return static_cast<float>(side) * along < 0.0f ? -core : core;
  });
}

}  // namespace FindWires
