// A numbered program in use with its positions and one texture-coordinate set enabled for the draws of a scope.
#pragma once

#include "OpenGL/GLUtils/EProgramsId.h"
#include "algotest/algotest/PushVertexBuffers.h"

#include <GLES2/gl2.h>

// Uses the program, points its position attribute (x, y, z per vertex) and its first texture
// coordinates (s, t per vertex) at the caller's arrays, which must outlive the scope, and disables
// both again at its end. Each GL call is checked with its source text.
class TexturedVertexArrays {
 public:
  TexturedVertexArrays(EProgramsId program, const void* xyz, const void* st);
  ~TexturedVertexArrays();
  TexturedVertexArrays(const TexturedVertexArrays&) = delete;
  TexturedVertexArrays& operator=(const TexturedVertexArrays&) = delete;

  // The program's row of attribute and uniform locations.
  const GLint* locators() const { return m_locators; }

 private:
  // The program is in use before the vertex buffers are set aside, as its draws expect.
  struct UseProgram {
    explicit UseProgram(EProgramsId program);
  };
  const UseProgram m_program;
  const algotest::MyGL::PushVertexBuffers m_buffers;
  const GLint* m_locators;
  GLuint m_vertex_location;
  GLuint m_tex_coord_location;
};
