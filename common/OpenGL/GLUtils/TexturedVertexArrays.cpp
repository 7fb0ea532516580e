// A numbered program in use with its positions and one texture-coordinate set enabled for the draws of a scope.
#include "OpenGL/GLUtils/TexturedVertexArrays.h"

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/GLUtils/ProgramLocators.h"
#include "algotest/algotest/MyGLErrors.h"

// m_program is the first member, so the program is in use before m_buffers is built and before any
// location is read.
TexturedVertexArrays::UseProgram::UseProgram(EProgramsId program) { MyGL::useProgram(program); }

// Members start in declaration order, so m_locators is set before the two locations are read from
// it.
TexturedVertexArrays::TexturedVertexArrays(EProgramsId program, const void* xyz, const void* st)
    : m_program(program),
      m_locators(g_locators[program]),
      m_vertex_location(static_cast<GLuint>(m_locators[KVertexLoc])),
      m_tex_coord_location(static_cast<GLuint>(m_locators[KTexCoordLoc])) {
  // Stride 0 means the caller's positions are tightly packed, three floats per vertex; the texture
  // coordinates below are two per vertex.
  glVertexAttribPointer(m_vertex_location, 3, GL_FLOAT, GL_FALSE, 0, xyz);
  MYGL_CHECK("glVertexAttribPointer(locators[KVertexLoc], 3, GL_FLOAT, GL_FALSE, 0, strip)");
  glVertexAttribPointer(m_tex_coord_location, 2, GL_FLOAT, GL_FALSE, 0, st);
  MYGL_CHECK("glVertexAttribPointer(locators[KTexCoordLoc], 2, GL_FLOAT, GL_FALSE, 0, texcoords)");
  glEnableVertexAttribArray(m_vertex_location);
  MYGL_CHECK("glEnableVertexAttribArray(locators[KVertexLoc])");
  glEnableVertexAttribArray(m_tex_coord_location);
  MYGL_CHECK("glEnableVertexAttribArray(locators[KTexCoordLoc])");
}

// The body runs before the members are destroyed, so both arrays are disabled before m_buffers'
// destructor runs.
TexturedVertexArrays::~TexturedVertexArrays() {
  glDisableVertexAttribArray(m_vertex_location);
  MYGL_CHECK("glDisableVertexAttribArray(locators[KVertexLoc])");
  glDisableVertexAttribArray(m_tex_coord_location);
  MYGL_CHECK("glDisableVertexAttribArray(locators[KTexCoordLoc])");
}
