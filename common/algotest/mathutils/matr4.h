// The 4x4 float matrix of layer and view transforms. Points are row vectors multiplied from the
// left (v · M): a translation lives in the last row, and "first A, then B" is A · B.
#pragma once

#include "algotest/mathutils/vect.h"

struct matr4 {
  float m[4][4];  // m[row][column]

  float& operator()(int row, int column) { return m[row][column]; }
  float operator()(int row, int column) const { return m[row][column]; }

  matr4 operator*(const matr4& b) const;
  matr4& operator*=(const matr4& b);
  // this = a · this
  matr4& multiplyLeft(const matr4& a);
  // Exact float comparison: -0 equals +0 and NaN differs, except for a matrix compared with itself.
  bool operator==(const matr4& other) const;
  // Determinant of the upper-left 2x2 block.
  float getDeterm2x2() const;
};

// The row vector v · M, no division.
vect4<float> operator*(const vect4<float>& v, const matr4& M);
// p taken as (x, y, z, 1); the result is divided by W.
vect3<float> operator*(const vect3<float>& p, const matr4& M);

matr4 scaleMatrix(float s);
matr4 scaleMatrix(float x, float y, float z);
matr4 shiftMatrix(float x, float y, float z);
// The shared identity constant.
const matr4& identityMatrix();
// Rotation about Z by a radians: (0,0) = cos a, (0,1) = -sin a, (1,0) = sin a, (1,1) = cos a.
matr4 rotateZMatrix(float a);
// The inverse of M. singular (may be null) is set when |det| < 1e-5; an exactly singular matrix
// is also logged and gives non-finite elements.
matr4 invert(const matr4& M, bool* singular);
