// A user-drawn polyline in whole pixels.
#pragma once

#include <vector>

#include "algotest/algotest/ImagePoint.h"

namespace algotest {

// The points of a drawn path in drawing order. A type of its own rather than an alias so that
// code choosing behaviour by type (the parameter descriptors) tells a path from other vectors.
struct ImagePath : std::vector<ImagePoint> {
  using std::vector<ImagePoint>::vector;
};

}  // namespace algotest
