// The GL wrapper's matrix stack, matrix modes, projection and colour.
#include "OpenGL/GLUtils/MyGL.h"

#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/GLTest.h"

namespace {

// Pending-error checks need a current context, so these run in the GL fixture too.
class MyGLMatrixTest : public mendora_test::GLTest {
 protected:
  // Saves the view matrix so that TearDown can put it back; the tests below change it freely, and
  // without the restore a later test would start from whatever matrix was left behind.
  void SetUp() override {
    GLTest::SetUp();
    saved = MyGL::getViewMatrix();
  }
  void TearDown() override {
    MyGL::setViewMatrix(&saved);
    GLTest::TearDown();
  }

  // The point stands on the left of the product, so in a composed matrix A·B the factor A acts on
  // the point first, as the traces in the tests below show.
  static vect3<float> apply(const matr4& m, float x, float y, float z) { return vect3<float>{x, y, z} * m; }

  matr4 saved{};
};

// Each pass makes shift(i) the current view and pushes it; the stack keeps 32 entries, so the 33rd
// push, of shift(33), is dropped and the first pop must return shift(32).
TEST_F(MyGLMatrixTest, StackHoldsThirtyTwoViewMatrices) {
  for (int i = 1; i <= 33; ++i) {
    const matr4 shift = shiftMatrix(static_cast<float>(i), 0, 0);
    MyGL::setViewMatrix(&shift);
    MyGL::pushMatrix();  // the 33rd push is ignored
  }
  // A distinct current matrix, so the first pop is seen to overwrite it rather than leave it in
  // place.
  const matr4 last = scaleMatrix(7);
  MyGL::setViewMatrix(&last);

  for (int i = 32; i >= 1; --i) {
    MyGL::popMatrix();
    EXPECT_EQ(MyGL::getViewMatrix(), shiftMatrix(static_cast<float>(i), 0, 0)) << "pop returning push " << i;
  }
  // After 32 pops the stack is empty; the current view keeps the last popped matrix, shift(1).
  MyGL::popMatrix();  // empty: ignored
  EXPECT_EQ(MyGL::getViewMatrix(), shiftMatrix(1, 0, 0));
}

TEST_F(MyGLMatrixTest, TranslateAndScaleApplyBeforeTheCurrentView) {
  MyGL::setIdentityMatrix(GL_MODELVIEW);
  MyGL::translateF(10, 0, 0);
  MyGL::scaleF(2, 3, 1);  // view = scale · shift: a point is scaled, then shifted

  const vect3<float> p = apply(MyGL::getViewMatrix(), 1, 1, 0);
  EXPECT_FLOAT_EQ(p.x, 12);
  EXPECT_FLOAT_EQ(p.y, 3);

  // The X variants compose the same way: view becomes
  // scale(0.5,1,1)·shift(0,5,0)·scale(2,3,1)·shift(10,0,0), applied left to right.
  MyGL::translateX(0, 5, 0);
  MyGL::scaleX(0.5f, 1, 1);
  const vect3<float> q = apply(MyGL::getViewMatrix(), 2, 0, 0);  // (1, 0) -> (1, 5) -> (2, 15) -> (12, 15)
  EXPECT_FLOAT_EQ(q.x, 12);
  EXPECT_FLOAT_EQ(q.y, 15);
}

TEST_F(MyGLMatrixTest, ModesNameTheSharedMatrices) {
  // Kept locally because the fixture restores only the view matrix.
  const matr4 projection = MyGL::getProjectionMatrix(), texture = MyGL::getTextureMatrix();
  MyGL::setIdentityMatrix(GL_PROJECTION);
  MyGL::setIdentityMatrix(GL_TEXTURE);
  MyGL::setIdentityMatrix(GL_MODELVIEW);
  // On an identity matrix the result is exactly the given matrix, which lets the checks use exact
  // equality.
  MyGL::transform(GL_TEXTURE, shiftMatrix(0, 4, 0));
  MyGL::transform(GL_PROJECTION, scaleMatrix(2));

  EXPECT_EQ(MyGL::getTextureMatrix(), shiftMatrix(0, 4, 0));
  EXPECT_EQ(MyGL::getProjectionMatrix(), scaleMatrix(2));
  EXPECT_EQ(MyGL::getViewMatrix(), identityMatrix());
  MyGL::setProjectionMatrix(&projection);
  MyGL::setTextureMatrix(&texture);
}

TEST_F(MyGLMatrixTest, ScreenProjectionMapsCornersAndDepth) {
  const matr4 projection = MyGL::getProjectionMatrix();
  MyGL::setIdentityMatrix(GL_PROJECTION);
  // The cases below show the mapping: x 0..100 goes to -1..1, y is flipped so that y 0 is +1 (the
  // top), and depth -200..200 goes straight to -1..1; for example (50, 25) gives x 0 and y 1 -
  // 2·25/100 = 0.5.
  MyGL::orthoProjectionX(0, 100, 100, 0, -200, 200);
  const matr4 ortho = MyGL::getProjectionMatrix();
  MyGL::setProjectionMatrix(&projection);

  struct Case {
    float x, y, z, expectedX, expectedY, expectedZ;
  };
  for (const Case& c : {Case{0, 0, 0, -1, 1, 0}, Case{100, 100, 0, 1, -1, 0}, Case{50, 25, -200, 0, 0.5f, -1},
                        Case{0, 100, 200, -1, -1, 1}}) {
    const vect3<float> p = apply(ortho, c.x, c.y, c.z);
    EXPECT_FLOAT_EQ(p.x, c.expectedX) << c.x << "," << c.y << "," << c.z;
    EXPECT_FLOAT_EQ(p.y, c.expectedY) << c.x << "," << c.y << "," << c.z;
    EXPECT_FLOAT_EQ(p.z, c.expectedZ) << c.x << "," << c.y << "," << c.z;
  }
}

TEST_F(MyGLMatrixTest, ColourReadsBackInBytes) {
  // The colour reads back in byte units (0..255) as floats; it is saved because the fixture does
  // not restore it.
  const vect4<float> old = MyGL::getColor4ub();
  MyGL::color4ub(255, 128, 0, 255);

  const vect4<float> colour = MyGL::getColor4ub();
  EXPECT_FLOAT_EQ(colour.x, 255);
  EXPECT_FLOAT_EQ(colour.y, 128);
  EXPECT_FLOAT_EQ(colour.z, 0);
  EXPECT_FLOAT_EQ(colour.w, 255);
  MyGL::color4ub(static_cast<unsigned char>(old.x), static_cast<unsigned char>(old.y), static_cast<unsigned char>(old.z),
                 static_cast<unsigned char>(old.w));
}

using MyGLMatrixDeathTest = MyGLMatrixTest;

// An unknown matrix mode is a programming error: the process must end as a failure, never with
// a success status that a supervisor would take for a normal exit.
TEST_F(MyGLMatrixDeathTest, UnknownMatrixModeAbortsTheProcess) {
  // The threadsafe style makes the death-test child re-execute the test binary instead of running
  // on in a plain fork of the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The expected messages print the mode in lower-case hex without leading zeros; GL_TEXTURE_2D is
  // a valid enum but not a matrix mode.
  EXPECT_EXIT(MyGL::setIdentityMatrix(0x1703), testing::KilledBySignal(SIGABRT), "Matrix mode 0x1703");
  EXPECT_EXIT(MyGL::transform(GL_TEXTURE_2D, identityMatrix()), testing::KilledBySignal(SIGABRT), "Matrix mode 0xde1");
}

}  // namespace
