// Matrix products, builders, comparison and the inverse.
#include "algotest/mathutils/matr4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Fills the matrix row by row: value i goes to row i / 4, column i % 4, so the sixth value (i = 5)
// lands at row 1, column 1. Callers pass all 16 values.
matr4 fromRows(std::initializer_list<float> values) {
  matr4 m;
  int i = 0;
  for (float v : values) m.m[i / 4][i % 4] = v, ++i;
  return m;
}

// Compares element by element through operator(), so a failure names the row and column that
// differ.
void expectNear(const matr4& actual, const matr4& expected, float tolerance = 1e-5f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual(r, c), expected(r, c), tolerance) << r << "," << c;
}

// Points are row vectors multiplied on the left, so in a * b the matrix a acts first. Operator *=
// appends b on the right, and multiplyLeft puts it on the left.
TEST(Matr4, ProductOrderAndMultiplyLeft) {
  const matr4 a = shiftMatrix(1, 2, 0);
  const matr4 b = scaleMatrix(2);
  matr4 aThenB = a;
  aThenB *= b;
  matr4 bThenA = a;
  bThenA.multiplyLeft(b);
  expectNear(aThenB, a * b);
  expectNear(bThenA, b * a);
  // First shift then scale: the shift is scaled too.
  const vect3<float> p = vect3<float>{1, 1, 0} * aThenB;
  // Traced: (1, 1, 0) shifted by (1, 2, 0) gives (2, 3, 0), and scaling by 2 gives (4, 6, 0).
  EXPECT_FLOAT_EQ(p.x, 4);
  EXPECT_FLOAT_EQ(p.y, 6);
}

TEST(Matr4, BuildersTransformPoints) {
  const vect3<float> shifted = vect3<float>{1, 2, 3} * shiftMatrix(10, 20, 30);
  EXPECT_FLOAT_EQ(shifted.x, 11);
  EXPECT_FLOAT_EQ(shifted.y, 22);
  EXPECT_FLOAT_EQ(shifted.z, 33);
  const float a = 0.5f;
  // With w = 0 the vector is a direction, so only the rotation acts. The x axis goes to (cos a,
  // -sin a), which fixes the sign convention of rotateZMatrix.
  const vect4<float> rotated = vect4<float>{1, 0, 0, 0} * rotateZMatrix(a);
  EXPECT_FLOAT_EQ(rotated.x, std::cos(a));
  EXPECT_FLOAT_EQ(rotated.y, -std::sin(a));
  EXPECT_FLOAT_EQ(rotated.z, 0);
  const vect3<float> scaled = vect3<float>{1, 2, 3} * scaleMatrix(2, 3, 4);
  EXPECT_FLOAT_EQ(scaled.x, 2);
  EXPECT_FLOAT_EQ(scaled.y, 6);
  EXPECT_FLOAT_EQ(scaled.z, 12);
  // 6 is 2 * 3, the product of the x and y scales.
  EXPECT_FLOAT_EQ(scaleMatrix(2, 3, 4).getDeterm2x2(), 6);
}

// The point gets w = 1, and the product with this matrix has w = 2. Dividing by it halves (4, 6,
// 8) to (2, 3, 4).
TEST(Matr4, ThreePointTransformDividesByW) {
  matr4 projective = identityMatrix();
  projective(3, 3) = 2;
  const vect3<float> p = vect3<float>{4, 6, 8} * projective;
  EXPECT_FLOAT_EQ(p.x, 2);
  EXPECT_FLOAT_EQ(p.y, 3);
  EXPECT_FLOAT_EQ(p.z, 4);
}

// -0.0f compares equal to 0.0f, and a NaN element makes two separate matrices unequal. A matrix
// still compares equal to itself, so == must check for the same object before it compares
// elements.
TEST(Matr4, EqualityIsExactFloatComparison) {
  matr4 negativeZero = identityMatrix();
  negativeZero(0, 1) = -0.0f;
  EXPECT_TRUE(negativeZero == identityMatrix());
  matr4 withNan = identityMatrix();
  withNan(2, 2) = std::numeric_limits<float>::quiet_NaN();
  const matr4 copy = withNan;
  EXPECT_FALSE(withNan == copy);
  EXPECT_TRUE(withNan == withNan);
  // identityMatrix returns a reference to one shared object, not a fresh copy.
  EXPECT_EQ(&identityMatrix(), &identityMatrix());
}

TEST(Matr4, InvertIdentityGeneralAndNearSingular) {
  bool singular = true;
  expectNear(invert(identityMatrix(), &singular), identityMatrix());
  EXPECT_FALSE(singular);

  // Rotation, shift and unequal scales give a general affine matrix, so m * inverse must come back
  // to the identity within 1e-5.
  const matr4 m = rotateZMatrix(0.3f) * shiftMatrix(5, -2, 1) * scaleMatrix(2, 3, 1);
  const matr4 inverse = invert(m, &singular);
  EXPECT_FALSE(singular);
  expectNear(m * inverse, identityMatrix());

  // Determinant 5e-6: inverted normally but flagged.
  const matr4 tiny = scaleMatrix(5e-6f, 1, 1);
  // Stderr is captured to check that the near-singular case prints nothing, unlike the exactly
  // singular case below.
  testing::internal::CaptureStderr();
  const matr4 tinyInverse = invert(tiny, &singular);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(singular);
  // 1 / 5e-6 = 2e5, so the x scale is still inverted.
  EXPECT_NEAR(tinyInverse(0, 0), 2e5f, 1.0f);
  invert(m, nullptr);  // the flag is optional
}

// A zero y scale makes the determinant exactly 0. The call logs an error, sets the flag and
// returns non-finite entries.
TEST(Matr4, InvertExactlySingularLogsAndFlags) {
  const matr4 flat = scaleMatrix(1, 0, 1);
  bool singular = false;
  testing::internal::CaptureStderr();
  const matr4 result = invert(flat, &singular);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(singular);
  EXPECT_NE(log.find(") invert: Error! Cannot invert singular matrix.\n"), std::string::npos) << log;
  EXPECT_FALSE(std::isfinite(result(0, 0)) && std::isfinite(result(1, 1)));
  // The second row is twice the first, so the determinant is 0 even though no single row or column
  // is zero.
  const matr4 rows = fromRows({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1});
  testing::internal::CaptureStderr();
  invert(rows, &singular);
  // The log is captured only to keep it off the test output.
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(singular);
}

}  // namespace
