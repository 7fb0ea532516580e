// Triangulation of free-hand (possibly self-crossing) polygons with the GLU tessellator.
#pragma once

#include <vector>

// Receives each primitive of a tessellated polygon: `count` vertices of x, y, z floats and the
// GL primitive type (GL_TRIANGLES, GL_TRIANGLE_STRIP or GL_TRIANGLE_FAN). The vertex data lives in
// a buffer that the next primitive overwrites, so a receiver copies what it keeps.
class PolygonCallbackFunctor {
 public:
  virtual ~PolygonCallbackFunctor() = default;
  virtual void operator()(const float* xyz, int count, unsigned int type) = 0;
};

// Remembers the receiver of calcPoly's primitives; it stays owned by the caller and is kept until
// replaced (null: primitives are dropped).
void setPolygonCallbackFunc(PolygonCallbackFunctor* callback);

// Both fill the polygon given as x, y pairs with the non-zero winding rule (a trailing single float
// is ignored) and return false only when no tessellator could be created. calcPoly reports every
// primitive to the receiver; renderPoly draws it in the current colour with the current matrices.
// Neither is re-entrant: one tessellation at a time, on the GL thread under the GL lock.
bool calcPoly(const std::vector<float>& xy);
bool renderPoly(std::vector<float> xy);
