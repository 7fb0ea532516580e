// Compilation on first use.
#include "algotest/algotest/LazyProgram.h"

#include "algotest/algotest/MyGLShaders.h"
#include "algotest/algotest/algotest_assert.h"

#include <utility>

namespace algotest {

LazyProgram::LazyProgram(std::string vertexSource, std::string fragmentSource)
    : m_vertex_source(std::move(vertexSource)), m_fragment_source(std::move(fragmentSource)) {
  const std::string& vertex_src = m_vertex_source;
  const std::string& fragment_src = m_fragment_source;
  // Checks the members, not the parameters, because the parameters have already been moved from.
  ALGOTEST_ASSERT(vertex_src.size()>0 && fragment_src.size()>0);
}

// An id of 0 means no program is held. A failed compilation leaves 0, so the next call tries
// again.
GLuint LazyProgram::getProgramId() {
  GLuint id = DefaultProgram::getProgramId();
  if (!id) {
    setProgram(MyGL::compileProgram(m_vertex_source, m_fragment_source));
    id = DefaultProgram::getProgramId();
  }
  return id;
}

}  // namespace algotest
