// An axis-aligned rectangle of whole pixels.
#pragma once

#include <cstdint>

namespace algotest {

// Left x, top y, width and height of a pixel rectangle; regions that algorithms read or render.
struct ImageRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  // Shrinks this rectangle to its intersection with clip and returns it. A rectangle that misses
  // the clip ends with size 0 at the clip's right (or bottom) edge, whichever side it lay on.
  ImageRect& clipBy(const ImageRect& clip);

  friend bool operator==(const ImageRect&, const ImageRect&) = default;
};

}  // namespace algotest
