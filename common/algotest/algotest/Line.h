// A straight segment between two points.
#pragma once

#include "algotest/algotest/Arc.h"
#include "algotest/mathutils/vect.h"

namespace algotest {

// A straight segment from start to end; a new line has both points at the origin.
class Line : public Arc {
 public:
  Line() = default;
  Line(vect2<float> startPoint, vect2<float> endPoint) : start(startPoint), end(endPoint) {}

  // (1 - t) * start + t * end, per coordinate.
  vect2<float> getPoint(float t) const override {
    return {(1 - t) * start.x + t * end.x, (1 - t) * start.y + t * end.y};
  }

  vect2<float> start{0, 0};
  vect2<float> end{0, 0};
};

}  // namespace algotest
