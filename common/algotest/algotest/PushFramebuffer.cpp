// The framebuffer scope guard.
#include "algotest/algotest/PushFramebuffer.h"

#include "algotest/algotest/MyGLErrors.h"

namespace algotest {
namespace MyGL {

// The binding is read before anything changes, so the destructor puts back exactly what was bound,
// 0 for the default framebuffer included.
PushFramebuffer::PushFramebuffer(GLuint framebuffer) {
  GLint old = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &old);
  m_old_framebuffer = static_cast<GLuint>(old);
  if (framebuffer == 0) {
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    MYGL_CHECK("glGenFramebuffers(1, &fb)");
    // Recording the generated name marks it for deletion at the end; a framebuffer passed in by
    // the caller is never deleted.
    m_created_framebuffer = framebuffer = fb;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  MYGL_CHECK("glBindFramebuffer(GL_FRAMEBUFFER, framebuffer)");
}

PushFramebuffer::~PushFramebuffer() {
  // Rebinding the old framebuffer first means the temporary one is no longer bound when it is
  // deleted.
  glBindFramebuffer(GL_FRAMEBUFFER, m_old_framebuffer);
  MYGL_CHECK("glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)m_old_framebuffer)");
  if (m_created_framebuffer) {
    GLuint fb = m_created_framebuffer;
    glDeleteFramebuffers(1, &fb);
    MYGL_CHECK("glDeleteFramebuffers(1, &fb)");
  }
}

}  // namespace MyGL
}  // namespace algotest
