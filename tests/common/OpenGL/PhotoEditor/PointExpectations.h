// A point compared with its expected coordinates to within float rounding of the view's matrices.
#pragma once

#include <gtest/gtest.h>

#include "algotest/mathutils/vect.h"

namespace mendora_test {

inline void expectPoint(vect2<float> actual, float x, float y) {
  EXPECT_NEAR(actual.x, x, 1e-4f);
  EXPECT_NEAR(actual.y, y, 1e-4f);
}

}  // namespace mendora_test
