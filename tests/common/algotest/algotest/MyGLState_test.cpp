// The engine GL layer's matrices and colour.
#include "algotest/algotest/MyGLState.h"

#include <gtest/gtest.h>

namespace {

using namespace algotest;
// MyGL is named with its namespace: the engine's global class of that name reaches this file in a
// unity unit, and a strict compiler finds the two ambiguous.

TEST(MyGLState, MatrixStatesNameTheThreeMatrices) {
  EXPECT_EQ(algotest::MyGL::getMatrix(KViewMatrixState), &g_view_matrix);
  EXPECT_EQ(algotest::MyGL::getMatrix(KTextureMatrixState), &g_texture_matrix);
  EXPECT_EQ(algotest::MyGL::getMatrix(KProjectionMatrixState), &g_projection_matrix);
  for (int state : {0, 3, 5, 7}) EXPECT_EQ(algotest::MyGL::getMatrix(static_cast<MyGLMatrixState>(state)), nullptr) << state;
}

TEST(MyGLState, TransformsMultiplyFromTheLeft) {
  algotest::MyGL::setMatrix(KViewMatrixState, scaleMatrix(2));
  algotest::MyGL::translateI(3, 4, 5);  // first the shift, then the earlier scale
  const vect3<float> p = vect3<float>{1, 1, 1} * g_view_matrix;
  EXPECT_FLOAT_EQ(p.x, 8);
  EXPECT_FLOAT_EQ(p.y, 10);
  EXPECT_FLOAT_EQ(p.z, 12);

  algotest::MyGL::setMatrix(KProjectionMatrixState, shiftMatrix(1, 0, 0));
  algotest::MyGL::transform(KProjectionMatrixState, scaleMatrix(3, 1, 1));
  EXPECT_FLOAT_EQ((vect3<float>{1, 0, 0} * g_projection_matrix).x, 4);

  algotest::MyGL::setMatrix(KViewMatrixState, identityMatrix());
  algotest::MyGL::scaleF(2, 3, 4);
  EXPECT_TRUE(g_view_matrix == scaleMatrix(2, 3, 4));
}

TEST(MyGLState, ColourBytesRoundTrip) {
  algotest::MyGL::color4ub(255, 128, 0, 255);
  EXPECT_FLOAT_EQ(g_color.y, 128 / 255.0f);
  const vect4<float> bytes = algotest::MyGL::getColor4ub();
  EXPECT_FLOAT_EQ(bytes.x, 255);
  EXPECT_FLOAT_EQ(bytes.y, 128);
  EXPECT_FLOAT_EQ(bytes.z, 0);
  EXPECT_FLOAT_EQ(bytes.w, 255);
}

TEST(MyGLStateDeathTest, ChangingAStateWithoutMatrixIsFatal) {
  EXPECT_DEATH(algotest::MyGL::setMatrix(static_cast<MyGLMatrixState>(3), identityMatrix()), "Matrix state 3 names no matrix");
  EXPECT_DEATH(algotest::MyGL::transform(static_cast<MyGLMatrixState>(0), identityMatrix()), "Matrix state 0 names no matrix");
}

}  // namespace
