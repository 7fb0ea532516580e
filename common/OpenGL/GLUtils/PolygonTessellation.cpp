// Polygon triangulation through the GLU tessellator, gathered in process-wide buffers.
#include "OpenGL/GLUtils/PolygonTessellation.h"

#include <GL/glu.h>

#include <array>
#include <deque>
#include <memory>

#include "OpenGL/GLUtils/MyGL.h"

namespace {

// Primitives are gathered here and drawn or reported straight from the buffers, so that no
// allocation happens per vertex.
constexpr int NUMVERT = 512;

float g_vertices[NUMVERT][3];
int g_vertexCount = 0;
GLenum g_primitiveType = GL_TRIANGLES;

// Vertices the tessellator creates where edges cross; they must outlive the whole polygon because
// the tessellator hands them back as vertex data while it emits the primitives. A deque never moves
// what it holds when it grows, so a lasso may cross itself any number of times.
std::deque<std::array<double, 3>> g_intersections;

PolygonCallbackFunctor* g_polygonCallback = nullptr;

// Where a finished primitive goes (tessEnd or tessMakePolygonEnd); also used to pass on a full
// buffer in the middle of a primitive.
using TessCallback = void(GLAPIENTRY*)();
TessCallback g_emitPrimitive = nullptr;

void copyVertex(int to, int from) {
  for (int c = 0; c < 3; ++c) g_vertices[to][c] = g_vertices[from][c];
}

// A long lasso easily makes a strip or a batch of triangles longer than the buffer. The full buffer
// is passed on as a primitive of its own and the primitive goes on from the vertices it still
// needs: a strip from its last two (an even count keeps the winding of its triangles), a fan from
// its centre and last vertex; a triangle batch breaks between two triangles.
void passOnFullBuffer() {
  g_emitPrimitive();
  switch (g_primitiveType) {
    case GL_TRIANGLE_STRIP:
      copyVertex(0, g_vertexCount - 2);
      copyVertex(1, g_vertexCount - 1);
      g_vertexCount = 2;
      break;
    case GL_TRIANGLE_FAN:
      copyVertex(1, g_vertexCount - 1);
      g_vertexCount = 2;
      break;
    default:
      g_vertexCount = 0;
  }
}

void GLAPIENTRY tessBegin(GLenum type) {
  g_primitiveType = type;
  g_vertexCount = 0;
}

void GLAPIENTRY tessVertex(void* data) {
  // Triangles are passed on in whole threes, strips after an even count.
  const int capacity = g_primitiveType == GL_TRIANGLES ? NUMVERT - NUMVERT % 3 : NUMVERT;
  if (g_vertexCount == capacity) passOnFullBuffer();
  const double* xyz = static_cast<const double*>(data);
  float* slot = g_vertices[g_vertexCount++];
  slot[0] = static_cast<float>(xyz[0]);
  slot[1] = static_cast<float>(xyz[1]);
  slot[2] = static_cast<float>(xyz[2]);
}

void GLAPIENTRY tessCombine(GLdouble coords[3], void* /*neighbours*/[4], GLfloat /*weights*/[4], void** out) {
  *out = g_intersections.emplace_back(std::array<double, 3>{coords[0], coords[1], coords[2]}).data();
}

void GLAPIENTRY tessError(GLenum code) {
  // Tessellation errors are deliberately ignored: whatever the tessellator managed is used.
  (void)gluErrorString(code);
}

void GLAPIENTRY tessEnd() { renderArrayOfType(&g_vertices[0][0], g_vertexCount, g_primitiveType); }

void GLAPIENTRY tessMakePolygonEnd() {
  if (g_polygonCallback) (*g_polygonCallback)(&g_vertices[0][0], g_vertexCount, g_primitiveType);
}

// Runs one polygon through a new tessellator; `onEnd` receives each finished primitive.
bool tessellate(const std::vector<float>& xy, TessCallback onEnd) {
  g_intersections.clear();
  g_emitPrimitive = onEnd;
  GLUtesselator* tess = gluNewTess();
  if (!tess) return false;

  gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<TessCallback>(tessBegin));
  gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<TessCallback>(tessVertex));
  gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<TessCallback>(tessCombine));
  gluTessCallback(tess, GLU_TESS_ERROR, reinterpret_cast<TessCallback>(tessError));
  gluTessCallback(tess, GLU_TESS_END, onEnd);
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);

  // The tessellator keeps pointers to the vertices until the polygon ends.
  const size_t pointCount = xy.size() / 2;
  std::unique_ptr<GLdouble[]> points(new GLdouble[pointCount * 3]);
  gluTessBeginPolygon(tess, nullptr);
  gluTessBeginContour(tess);
  for (size_t i = 0; i < pointCount; ++i) {
    GLdouble* point = &points[i * 3];
    point[0] = xy[i * 2];
    point[1] = xy[i * 2 + 1];
    point[2] = 0.0;
    gluTessVertex(tess, point, point);
  }
  gluTessEndContour(tess);
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  g_intersections.clear();
  return true;
}

}  // namespace

void setPolygonCallbackFunc(PolygonCallbackFunctor* callback) { g_polygonCallback = callback; }

bool calcPoly(const std::vector<float>& xy) { return tessellate(xy, tessMakePolygonEnd); }

bool renderPoly(std::vector<float> xy) { return tessellate(xy, tessEnd); }
