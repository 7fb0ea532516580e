// The zoom of the engine's current view.
#include "algotest/algotest/ViewZoom.h"

#include <cmath>

#include "algotest/algotest/MyGLState.h"

namespace algotest {

float currentViewZoom() {
  return std::sqrt(std::fabs(g_view_matrix.getDeterm2x2()));
}

}  // namespace algotest
