// Program ids and locations, tied to the context generation.
#include "algotest/algotest/DefaultProgram.h"

#include "OpenGL/GLUtils/PlatformServices.h"

namespace algotest {

DefaultProgram::DefaultProgram(GLuint programId) { setProgram(programId); }

// The destructor deletes the held program through release. A program from a context generation
// that has ended is only forgotten, not deleted.
DefaultProgram::~DefaultProgram() { DefaultProgram::release(); }

void DefaultProgram::release() { setProgram(0); }

GLuint DefaultProgram::getProgramId() {
  // A stale program is dropped first, so a caller gets 0 rather than a name that another program
  // may now use.
  forgetStaleProgram();
  return m_id;
}

void DefaultProgram::setProgram(GLuint programId) {
  // Stale programs are forgotten before the delete below, so glDeleteProgram never runs on a name
  // reused by the new context.
  forgetStaleProgram();
  if (m_id) glDeleteProgram(m_id);
  resetLocations();
  m_id = programId;
  m_generation = getGLContextGeneration();
  // With no program, every location keeps the -1 that resetLocations gave it, which is also what
  // GL returns for a name the program lacks.
  if (!m_id) return;
  m_vertex = glGetAttribLocation(m_id, "xc");
  m_tex_coord[0] = glGetAttribLocation(m_id, "yc");
  m_tex_coord[1] = glGetAttribLocation(m_id, "Ac");
  m_tex_coord[2] = glGetAttribLocation(m_id, "Bc");
  m_sampler[0] = glGetUniformLocation(m_id, "Nb");
  m_sampler[1] = glGetUniformLocation(m_id, "Qb");
  m_sampler[2] = glGetUniformLocation(m_id, "Tb");
  m_colour = glGetUniformLocation(m_id, "S");
}

void DefaultProgram::forgetStaleProgram() {
  if (m_id && m_generation != getGLContextGeneration()) {
    m_id = 0;
    resetLocations();
  }
}

void DefaultProgram::resetLocations() {
  m_vertex = m_colour = -1;
  for (GLint& location : m_tex_coord) location = -1;
  for (GLint& location : m_sampler) location = -1;
}

}  // namespace algotest
