// Products, builders and the cofactor inverse of the 4x4 matrix.
#include "algotest/mathutils/matr4.h"

#include <cmath>

#include "algotest/algotest/algotest_log.h"

namespace {

// identityMatrix() returns this object, so callers share one constant.
constexpr matr4 KIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
// Only sets the singular flag; the inverse is still computed above this threshold and below it.
constexpr float KSingularDeterminant = 1e-5f;

// Value-initialisation zeroes all 16 elements, which the += accumulation in operator* relies on.
matr4 zeroMatrix() { return matr4{}; }

// Determinant of the 3x3 matrix left when row r and column c are removed, expanded along its first row.
float minorDeterminant(const matr4& M, int r, int c) {
  float a[3][3];
  // i advances only on kept rows and j only on kept columns; r = 0, c = 0 keeps rows 1-3 and
  // columns 1-3.
  for (int i = 0, row = 0; row < 4; ++row) {
    if (row == r) continue;
    for (int j = 0, column = 0; column < 4; ++column) {
      if (column == c) continue;
      a[i][j++] = M(row, column);
    }
    ++i;
  }
  return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
         a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

}  // namespace

// Each element is row r of this times column c of b.
matr4 matr4::operator*(const matr4& b) const {
  matr4 result = zeroMatrix();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k) result.m[r][c] += m[r][k] * b.m[k][c];
  return result;
}

// The product is built in a new matrix before the assignment, so b may be *this.
matr4& matr4::operator*=(const matr4& b) {
  *this = *this * b;
  return *this;
}

matr4& matr4::multiplyLeft(const matr4& a) {
  *this = a * *this;
  return *this;
}

bool matr4::operator==(const matr4& other) const {
  // This shortcut makes a matrix that holds NaN equal to itself.
  if (this == &other) return true;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!(m[r][c] == other.m[r][c])) return false;
  return true;
}

float matr4::getDeterm2x2() const { return m[0][0] * m[1][1] - m[0][1] * m[1][0]; }

vect4<float> operator*(const vect4<float>& v, const matr4& M) {
  const float in[4] = {v.x, v.y, v.z, v.w};
  float out[4] = {0, 0, 0, 0};
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < 4; ++k) out[c] += in[k] * M(k, c);
  return {out[0], out[1], out[2], out[3]};
}

vect3<float> operator*(const vect3<float>& p, const matr4& M) {
  const vect4<float> h = vect4<float>{p.x, p.y, p.z, 1.0f} * M;
  return {h.x / h.w, h.y / h.w, h.z / h.w};
}

matr4 scaleMatrix(float s) { return scaleMatrix(s, s, s); }

matr4 scaleMatrix(float x, float y, float z) {
  matr4 result = zeroMatrix();
  result(0, 0) = x;
  result(1, 1) = y;
  result(2, 2) = z;
  result(3, 3) = 1;
  return result;
}

matr4 shiftMatrix(float x, float y, float z) {
  matr4 result = KIdentity;
  // With row vectors, (x, y, z, 1) · M adds the last row to the point.
  result(3, 0) = x;
  result(3, 1) = y;
  result(3, 2) = z;
  return result;
}

const matr4& identityMatrix() { return KIdentity; }

matr4 rotateZMatrix(float a) {
  matr4 result = KIdentity;
  result(0, 0) = std::cos(a);
  result(0, 1) = -std::sin(a);
  result(1, 0) = std::sin(a);
  result(1, 1) = std::cos(a);
  return result;
}

matr4 invert(const matr4& M, bool* singular) {
  // Exact comparison; any other matrix goes through the full cofactor path.
  if (M == identityMatrix()) {
    if (singular) *singular = false;
    return identityMatrix();
  }
  float minors[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) minors[r][c] = minorDeterminant(M, r, c);

  // Cofactor expansion along row 0, with signs alternating +, -, +, -.
  const float det = M(0, 0) * minors[0][0] - M(0, 1) * minors[0][1] + M(0, 2) * minors[0][2] - M(0, 3) * minors[0][3];
  // Set before the division, which still runs for a singular matrix.
  if (singular) *singular = std::fabs(det) < KSingularDeterminant;
  if (det == 0.0f) algotest::logError(__FILE__, __LINE__, "invert", "Error! Cannot invert singular matrix.");

  matr4 result;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) result(r, c) = (((r + c) % 2) ? -1.0f : 1.0f) * minors[c][r] / det;
  return result;
}
