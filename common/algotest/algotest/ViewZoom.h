// The zoom of the engine's current view.
#pragma once

namespace algotest {

// The square root of the absolute determinant of the current view matrix's upper-left 2 x 2
// block: how many screen pixels one image pixel covers.
float currentViewZoom();

}  // namespace algotest
