// A parametric curve segment.
#pragma once

#include "algotest/mathutils/vect.h"

namespace algotest {

// A curve that algorithms sample by a parameter t from 0 (its start) to 1 (its end), such as the
// line along which an object removal splits its fill.
class Arc {
 public:
  virtual ~Arc() = default;
  virtual vect2<float> getPoint(float t) const = 0;
};

}  // namespace algotest
