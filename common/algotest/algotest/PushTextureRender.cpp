// The render-to-texture scope guard.
#include "algotest/algotest/PushTextureRender.h"

#include "algotest/algotest/MyGLErrors.h"
#include "algotest/algotest/MyGLState.h"

namespace algotest {
namespace MyGL {
namespace {

// Truncates toward zero and keeps the low eight bits, so a saved 200.7 goes back as 200.
uint8_t quantised(float colour255) { return static_cast<uint8_t>(static_cast<int>(colour255) & 0xff); }

}  // namespace

// m_saved is declared before m_framebuffer, so this runs before the framebuffer is bound and its
// destructor runs after the old one is bound again.
PushTextureRender::SavedState::SavedState()
    : view(g_view_matrix), texture(g_texture_matrix), projection(g_projection_matrix), colour255(getColor4ub()) {
  // The viewport is read from GL because the guard may change it through glViewport.
  glGetIntegerv(GL_VIEWPORT, viewport);
  g_color = {1, 1, 1, 1};
}

PushTextureRender::SavedState::~SavedState() {
  color4ub(quantised(colour255.x), quantised(colour255.y), quantised(colour255.z), quantised(colour255.w));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  g_view_matrix = view;
  g_texture_matrix = texture;
  g_projection_matrix = projection;
}

PushTextureRender::PushTextureRender(GLuint texture, int width, int height, GLuint framebuffer, int flags)
    : m_framebuffer(framebuffer) {
  // Members are built before this body, so the texture goes to the framebuffer m_framebuffer has
  // just bound.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  MYGL_CHECK("glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0)");
  if (flags & KSetViewport) glViewport(0, 0, width, height);
  if (flags & KSetPixelProjection) {
    g_view_matrix = identityMatrix();
    g_texture_matrix = identityMatrix();
    matr4 projection = identityMatrix();
    // For a 640 x 480 texture the scales are 2/640 and 2/480 and the translations -1, so pixel (0,
    // 0) maps to clip (-1, -1) and (640, 480) to (1, 1).
    projection(0, 0) = 2.0f / width;
    projection(1, 1) = 2.0f / height;
    projection(3, 0) = width / static_cast<float>(-width);
    projection(3, 1) = height / static_cast<float>(-height);
    projection(3, 2) = 0;
    g_projection_matrix = projection;
  }
}

// The body runs before the members' destructors, so the texture is detached while the guard's
// framebuffer is still bound.
PushTextureRender::~PushTextureRender() {
  // Detached through GL_FRAMEBUFFER: an OpenGL ES 2 context without the multisample extension
  // rejects the draw-framebuffer target, and on ES 3 GL_FRAMEBUFFER names the draw framebuffer.
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  MYGL_CHECK("glFramebufferTexture2D(GL_FRAMEBUFFER, color_att, GL_TEXTURE_2D, 0, 0)");
}

}  // namespace MyGL
}  // namespace algotest
