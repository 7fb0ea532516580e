// An axis-aligned rectangle given by its two corners.
#pragma once

// (x0, y0) is the near corner and (x1, y1) the far one; for view rectangles in pixels the far
// edges belong to the rectangle.
template <class T>
struct TRect {
  T x0, y0, x1, y1;
};
