// Scope guard that gives client-memory vertex arrays a clean vertex state.
#pragma once

#include <GLES2/gl2.h>

namespace algotest {
namespace MyGL {

// Every drawing call of the engine passes its vertices and indices from client memory. On an
// OpenGL ES 3 context (Mesa answers a request for ES 2 with one) client arrays work only on the
// default vertex array object and only while no array or element buffer is bound; the guard
// makes that so for the block and binds back what was bound before. On an ES 2 context it does
// nothing.
class PushVertexBuffers {
 public:
  PushVertexBuffers();
  ~PushVertexBuffers();
  PushVertexBuffers(const PushVertexBuffers&) = delete;
  PushVertexBuffers& operator=(const PushVertexBuffers&) = delete;

  // Whether the shading language is version 3 or later; read once from the GL (asked again
  // while the GL answers without a version number).
  static bool isGlVersionGreaterEqual3();

 private:
  bool m_active = false;
  // Meaningful only when active: the bindings the guard replaced.
  GLuint m_vertex_array = 0;
  GLuint m_array_buffer = 0;
  GLuint m_element_buffer = 0;  // of the default vertex array object
};

}  // namespace MyGL
}  // namespace algotest
