// One horizontal span of a polygon's interior.
#pragma once

namespace algotest {

// A span on the scanline y from x to x + width (width may be 0).
struct ScanlineSegment {
  float x = 0;
  float y = 0;
  float width = 0;
};

}  // namespace algotest
