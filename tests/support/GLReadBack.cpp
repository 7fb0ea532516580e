// Render targets and tolerant pixel comparison.
#include "tests/support/GLReadBack.h"

#include <cstdlib>

namespace mendora_test {

// The framebuffer and viewport bound before are saved first, so that the destructor can bind them
// again. The texture is given no pixels, so its contents are undefined until clear() or a draw.
// The texture binding goes back to 0, not to what was bound before.
RenderTarget::RenderTarget(int width, int height) : m_width(width), m_height(height) {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_old_framebuffer);
  glGetIntegerv(GL_VIEWPORT, m_old_viewport);
  glGenTextures(1, &m_texture);
  glBindTexture(GL_TEXTURE_2D, m_texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &m_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
  glViewport(0, 0, width, height);
}

// The saved framebuffer is bound again before this one is deleted, because deleting a bound
// framebuffer leaves 0 bound.
RenderTarget::~RenderTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, m_old_framebuffer);
  glViewport(m_old_viewport[0], m_old_viewport[1], m_old_viewport[2], m_old_viewport[3]);
  glDeleteFramebuffers(1, &m_framebuffer);
  glDeleteTextures(1, &m_texture);
}

// Channels go from 0–255 to 0–1, e.g. 128 becomes about 0.502. Whatever framebuffer is bound is
// cleared, which is this one while the target lives.
void RenderTarget::clear(Rgba colour) {
  glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

// At four bytes a pixel, a row is always a multiple of 4 bytes, so a pack alignment of 4 adds no
// padding and rows lie width * 4 bytes apart. The size is computed in size_t. The binding in force
// before the call is restored, not necessarily this target's.
std::vector<uint8_t> RenderTarget::read() const {
  std::vector<uint8_t> pixels(static_cast<size_t>(m_width) * m_height * 4);
  GLint old = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &old);
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, old);
  return pixels;
}

testing::AssertionResult regionIs(const std::vector<uint8_t>& pixels, int width, int x0, int y0, int x1, int y1,
                                  Rgba expected, int tolerance) {
  const uint8_t want[4] = {expected.r, expected.g, expected.b, expected.a};
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Pixels lie row after row, four bytes each. With width 4, pixel (1, 2) starts at (2 * 4 +
      // 1) * 4 = 36.
      const uint8_t* got = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      for (int c = 0; c < 4; ++c) {
        // The bytes are promoted to int, so the difference may be negative before abs(). With got
        // 200, want 203 and the default tolerance 1, 3 > 1 fails. The unary + prints channels as
        // numbers, not characters.
        if (std::abs(got[c] - want[c]) > tolerance) {
          return testing::AssertionFailure()
                 << "pixel " << x << "," << y << " is (" << +got[0] << ", " << +got[1] << ", " << +got[2] << ", "
                 << +got[3] << "), expected (" << +want[0] << ", " << +want[1] << ", " << +want[2] << ", "
                 << +want[3] << ") within " << tolerance;
        }
      }
    }
  }
  // An empty rectangle (x0 >= x1 or y0 >= y1) checks nothing and succeeds.
  return testing::AssertionSuccess();
}

}  // namespace mendora_test
