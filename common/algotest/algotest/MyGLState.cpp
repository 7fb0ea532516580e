// The engine GL layer's transform and colour state.
#include "algotest/algotest/MyGLState.h"

#include "algotest/algotest/algotest_log.h"

#include <cstdlib>

namespace algotest {

// These are value-initialised, so every element starts at zero.
matr4 g_view_matrix{};
matr4 g_texture_matrix{};
matr4 g_projection_matrix{};
vect4<float> g_color{0, 0, 0, 0};

namespace MyGL {
namespace {

// This resolves the state to its matrix; when getMatrix returns null, it logs the calling
// function's name and aborts.
matr4& requireMatrix(MyGLMatrixState state, const char* function) {
  matr4* matrix = getMatrix(state);
  if (!matrix) {
    logError(__FILE__, __LINE__, function, "Matrix state %d names no matrix", static_cast<int>(state));
    std::abort();
  }
  return *matrix;
}

}  // namespace

matr4* getMatrix(MyGLMatrixState state) {
  switch (state) {
    case KViewMatrixState:
      return &g_view_matrix;
    case KTextureMatrixState:
      return &g_texture_matrix;
    case KProjectionMatrixState:
      return &g_projection_matrix;
  }
  // This is reached by mask values such as 0 or 3, which name no single matrix.
  return nullptr;
}

void setMatrix(MyGLMatrixState state, const matr4& matrix) { requireMatrix(state, "setMatrix") = matrix; }

void transform(MyGLMatrixState state, const matr4& M) { requireMatrix(state, "transform").multiplyLeft(M); }

void translateI(int x, int y, int z) {
  // The integer offsets are converted to float before the shift matrix is built.
  g_view_matrix.multiplyLeft(shiftMatrix(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
}

void scaleF(float x, float y, float z) { g_view_matrix.multiplyLeft(scaleMatrix(x, y, z)); }

void color4ub(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // For example, 255 becomes 1.0 and 128 becomes about 0.502.
  g_color = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// The results are unrounded floats; for example, a component of 0.5 gives 127.5.
vect4<float> getColor4ub() { return {g_color.x * 255, g_color.y * 255, g_color.z * 255, g_color.w * 255}; }

}  // namespace MyGL
}  // namespace algotest
