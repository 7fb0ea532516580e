// The engine GL layer's process-wide transform and colour.
#pragma once

#include "algotest/mathutils/matr4.h"
#include "algotest/mathutils/vect.h"

#include <cstdint>

namespace algotest {

// The three matrices every drawing call transforms with, all zero at start (not the identity):
// users set them before drawing. Vertices are transformed on the processor, never in a shader.
extern matr4 g_view_matrix;
extern matr4 g_texture_matrix;
extern matr4 g_projection_matrix;
// The drawing colour, components 0..1; (0, 0, 0, 0) at start.
extern vect4<float> g_color;

// Names a matrix; values combine as a restore mask. 3 and other values name no matrix.
enum MyGLMatrixState {
  KViewMatrixState = 1,
  KTextureMatrixState = 2,
  KProjectionMatrixState = 4,
};

namespace MyGL {

// The state's matrix, or null for a value that names none.
matr4* getMatrix(MyGLMatrixState state);
// Only for the three states with a matrix; any other value is a fatal error.
void setMatrix(MyGLMatrixState state, const matr4& matrix);
// matrix = M · matrix.
void transform(MyGLMatrixState state, const matr4& M);
// view = shift · view
void translateI(int x, int y, int z);
// view = scale · view
void scaleF(float x, float y, float z);

// colour = each byte / 255
void color4ub(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// The colour times 255 (0..255 as floats): what callers save to restore with color4ub.
vect4<float> getColor4ub();

}  // namespace MyGL
}  // namespace algotest
