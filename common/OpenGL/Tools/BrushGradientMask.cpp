// The radial brush mask the clone stamp paints through.
#include "OpenGL/Tools/BrushGradientMask.h"

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/GLUtils/MyGL.h"

// Draws one quad over the whole current target through the circle mask program; the current
// matrices are saved and restored, so callers keep their own view and projection.
void BrushGradientMask::renderGradientBrush(int size, int radius, double inner, double opacity) {
  // The edges are in texture units around the fixed centre (0.5, 0.5): size 64 and radius 32 give
  // an outer edge of 0.5, and inner 0.8 then puts the end of full opacity at 0.4.
  const float outer = static_cast<float>(radius) / static_cast<float>(size);
  const GLint* locators = g_locators[KMdBrushCircleMaskProgram];
  MyGL::useProgram(KMdBrushCircleMaskProgram);
  glUniform1f(locators[KEffParam0Loc], outer * static_cast<float>(inner));
  glUniform1f(locators[KEffParam2Loc], outer);
  glUniform2f(locators[KEffParam3Loc], 0.5f, 0.5f);
  glUniform1f(locators[KEffParam4Loc], static_cast<float>(opacity));
  // The quad spans clip space directly, whatever the matrices.
  const matr4 view = MyGL::getViewMatrix(), projection = MyGL::getProjectionMatrix();
  MyGL::setIdentityMatrix(GL_MODELVIEW);
  MyGL::setIdentityMatrix(GL_PROJECTION);
  MyGL::displayRectX(-1, -1, 2, 2, 0, 0, 0, 1, 1, KMdBrushCircleMaskProgram, 0);
  MyGL::setViewMatrix(&view);
  MyGL::setProjectionMatrix(&projection);
}
