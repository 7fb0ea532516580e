// The vertex-state scope guard.
#include "algotest/algotest/PushVertexBuffers.h"

#include "algotest/algotest/MyGLErrors.h"

#include <GLES3/gl3.h>

#include <cctype>

namespace algotest {
namespace MyGL {
namespace {

// -1 until the GL has answered with a version number, then 0 or 1.
int g_glsl3 = -1;

// GL reports the bound name as a signed integer; it is returned as the unsigned name type.
GLuint boundName(GLenum binding) {
  GLint name = 0;
  glGetIntegerv(binding, &name);
  return static_cast<GLuint>(name);
}

}  // namespace

bool PushVertexBuffers::isGlVersionGreaterEqual3() {
  // Once a digit has been seen the cached answer is used; when GL returns no string or a string
  // without a digit, nothing is cached and the next call asks again.
  if (g_glsl3 >= 0) return g_glsl3 == 1;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
  if (!version) return false;
  for (const char* c = version; *c; ++c) {
    if (std::isdigit(static_cast<unsigned char>(*c))) {
      // Only the first digit is judged: "OpenGL ES GLSL ES 3.00" gives '3', so 1; "1.00" gives
      // '1', so 0.
      g_glsl3 = *c > '2' ? 1 : 0;
      return g_glsl3 == 1;
    }
  }
  return false;
}

// On an ES 2 context the guard stays inactive, and the destructor then restores nothing.
PushVertexBuffers::PushVertexBuffers() : m_active(isGlVersionGreaterEqual3()) {
  if (!m_active) return;
  m_vertex_array = boundName(GL_VERTEX_ARRAY_BINDING);
  m_array_buffer = boundName(GL_ARRAY_BUFFER_BINDING);
  // Unbinding the vertex array object first makes the element-buffer query and reset below act on
  // the default object.
  if (m_vertex_array != 0) {
    glBindVertexArray(0);
    MYGL_CHECK("glBindVertexArray(0)");
  }
  // The element binding belongs to the vertex array object: this is the default object's.
  m_element_buffer = boundName(GL_ELEMENT_ARRAY_BUFFER_BINDING);
  // The array-buffer binding is not part of the vertex array object, so it was saved above; with
  // it at 0, attribute pointers address client memory.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  MYGL_CHECK("glBindBuffer(GL_ARRAY_BUFFER, 0)");
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  MYGL_CHECK("glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0)");
}

PushVertexBuffers::~PushVertexBuffers() {
  if (!m_active) return;
  // The element buffer goes back while the default object is still bound, so it returns to that
  // object and not to the caller's vertex array object bound afterwards.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_element_buffer);
  MYGL_CHECK("glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_element_buffer)");
  glBindBuffer(GL_ARRAY_BUFFER, m_array_buffer);
  MYGL_CHECK("glBindBuffer(GL_ARRAY_BUFFER, m_array_buffer)");
  if (m_vertex_array != 0) {
    glBindVertexArray(m_vertex_array);
    MYGL_CHECK("glBindVertexArray(m_vertex_array)");
  }
}

}  // namespace MyGL
}  // namespace algotest
