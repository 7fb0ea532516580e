// Drawing targets and pixel comparisons of GL tests.
#pragma once

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace mendora_test {

struct Rgba {
  uint8_t r, g, b, a;
};

// An RGBA texture attached to its own framebuffer, bound while the target lives (the previous
// framebuffer and viewport are bound again at the end).
class RenderTarget {
 public:
  RenderTarget(int width, int height);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  void clear(Rgba colour);
  // Rows from y = 0 upwards, as glReadPixels gives them.
  std::vector<uint8_t> read() const;
  GLuint texture() const { return m_texture; }
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  int m_width, m_height;
  GLuint m_texture = 0;
  GLuint m_framebuffer = 0;
  GLint m_old_framebuffer = 0;
  GLint m_old_viewport[4] = {0, 0, 0, 0};
};

// Whether every pixel of the rectangle [x0, x1) x [y0, y1) of an RGBA image of the given width
// is within tolerance of the expected colour in every channel; the first bad pixel is reported.
testing::AssertionResult regionIs(const std::vector<uint8_t>& pixels, int width, int x0, int y0, int x1, int y1,
                                  Rgba expected, int tolerance = 1);

}  // namespace mendora_test
