// Test-only access to the compositor and a framebuffer of its own to draw into.
#pragma once

#include "platform/ui/Compositor.h"

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>
#include <vector>

namespace ui {

class CompositorTestApi {
 public:
  // How many backing images (or their tiles, together) have been uploaded so far.
  static uint64_t uploads(const Compositor& compositor) { return compositor.m_textures.uploads(); }
  static size_t textureBytes(const Compositor& compositor) { return compositor.m_textures.bytes(); }
  static int maxTextureSize(const Compositor& compositor) { return compositor.m_textures.maxTextureSize(); }
};

}  // namespace ui

namespace uitest {

// An RGBA texture with its framebuffer, bound while it lives, which a test paints over to see
// which pixels a frame draws again. Needs a current context.
class Canvas {
 public:
  Canvas(int width, int height) : m_width(width), m_height(height) {
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
  }
  ~Canvas() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteTextures(1, &m_texture);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Every pixel in the colour (red, green, blue), opaque.
  void paint(uint8_t red, uint8_t green, uint8_t blue) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(red / 255.0f, green / 255.0f, blue / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The pixel at x, y counted from the top left: red, green, blue.
  std::array<int, 3> pixel(int x, int y) const {
    uint8_t rgba[4] = {};
    glReadPixels(x, m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
  }

 private:
  int m_width, m_height;
  GLuint m_texture = 0, m_framebuffer = 0;
};

}  // namespace uitest
