// Colour and luminance histograms of a pixel buffer or of rendered content.
#include "OpenGL/ToolsUtil/HistogramCreator.h"

#include <algorithm>

#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/GLUtils/SynchronizeGlViewObj.h"
#include "OpenGL/ToolsUtil/Renderer.h"
#include "algotest/algotest/MyGLErrors.h"
#include "algotest/algotest/algotest_log.h"

namespace {

constexpr int KValues = 256;

// The GL state renderOnTex changes, saved on construction and put back by restore().
class SavedRenderState {
 public:
  SavedRenderState()
      : m_projection(MyGL::getProjectionMatrix()), m_view(MyGL::getViewMatrix()), m_texture(MyGL::getTextureMatrix()) {
    glGetIntegerv(GL_VIEWPORT, m_viewport);
    // The framebuffer bound by the caller, which may be 0, is saved so that restore() rebinds it
    // rather than the default.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_framebuffer);
    algotest::MyGL::checkGLError("", __LINE__, "glGetIntegerv( GL_FRAMEBUFFER_BINDING, &render_framebuffer )");
  }

  void restore() const {
    MyGL::bindFramebuffer(static_cast<GLuint>(m_framebuffer));
    glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    MyGL::setProjectionMatrix(&m_projection);
    MyGL::setViewMatrix(&m_view);
    MyGL::setTextureMatrix(&m_texture);
  }

 private:
  matr4 m_projection, m_view, m_texture;
  GLint m_viewport[4] = {};
  GLint m_framebuffer = 0;
};

// The bin of a luminance value. Callers pass their own luminance functions, so a value outside
// 0..255 (or not a number) is clamped rather than trusted as an index.
int luminanceBin(float value) {
  // The negated test also sends NaN to bin 0, because every comparison with NaN is false.
  if (!(value >= 0.0f)) return 0;
  // Truncates: 3.9 goes to bin 3, 255.7 and 1000 to bin 255, and -2 to bin 0.
  return value >= static_cast<float>(KValues - 1) ? KValues - 1 : static_cast<int>(value);
}

}  // namespace

// The weights add up to 1, so white comes out at about 255 and black at 0; the sum is computed in
// double and then narrowed.
float lum(const vect3<float>& c) {
  return static_cast<float>(0.3 * static_cast<double>(c.x) + 0.59 * static_cast<double>(c.y) +
                            0.11 * static_cast<double>(c.z));
}

Histogram HistogramCreator::createHist(const unsigned char* pixels, int width, int height, int stride,
                                       LuminanceFunction luminance) {
  // A null buffer, as when rendering failed, yields the empty histogram with no bins.
  if (!pixels) {
    algotest::logError(__FILE__, __LINE__, "createHist", "Can't create hist ");
    return {};
  }
  Histogram histogram;
  histogram.bins.assign(KValues, vect4<int>{0, 0, 0, 0});
  for (int y = 0; y < height; ++y) {
    // stride counts pixels, so a row starts stride * 4 bytes after the previous one.
    const unsigned char* pixel = pixels + static_cast<size_t>(y) * stride * 4;
    for (int x = 0; x < width; ++x, pixel += 4) {
      // Channel bytes index the bins directly, so they are always in range; pixel[3], the alpha,
      // is skipped.
      ++histogram.bins[pixel[0]].x;
      ++histogram.bins[pixel[1]].y;
      ++histogram.bins[pixel[2]].z;
      const vect3<float> colour{static_cast<float>(pixel[0]), static_cast<float>(pixel[1]), static_cast<float>(pixel[2])};
      // A pixel (200, 100, 50) adds to red bin 200, green bin 100, blue bin 50 and luminance bin
      // 124, from 60 + 59 + 5.5 = 124.5.
      ++histogram.bins[luminanceBin(luminance(colour))].w;
    }
  }
  // A zero or negative dimension gives a total of 0, matching the loops, which then count nothing.
  histogram.total = width > 0 && height > 0 ? width * height : 0;
  return histogram;
}

Histogram HistogramCreator::createHist(unsigned framebuffer, Renderer* renderer, unsigned* textures, int a, int b,
                                       const vect2<int>& point, int width, int height, int side,
                                       LuminanceFunction luminance) {
  if (!renderer || !textures) {
    algotest::logError(__FILE__, __LINE__, "createHist", "Bad renderer or tex pointer ");
    return {};
  }
  int renderedWidth = 0, renderedHeight = 0;
  const std::unique_ptr<unsigned char[]> pixels =
      renderOnTex(framebuffer, renderer, textures, a, b, point, width, height, side, &renderedWidth, &renderedHeight);
  // The rendered buffer is side pixels wide, so side is the stride, and only the content's
  // renderedWidth x renderedHeight corner is counted.
  return createHist(pixels.get(), renderedWidth, renderedHeight, side, luminance);
}

Histogram HistogramCreator::createHist(unsigned framebuffer, Renderer* renderer, unsigned* textures, int a, int b,
                                       int value, int width, int height, int side, LuminanceFunction luminance) {
  return createHist(framebuffer, renderer, textures, a, b, vect2<int>{value, value}, width, height, side, luminance);
}

std::unique_ptr<unsigned char[]> HistogramCreator::renderOnTex(unsigned framebuffer, Renderer* renderer, unsigned*, int,
                                                               int, const vect2<int>&, int width, int height, int side,
                                                               int* outWidth, int* outHeight) {
  // Rejected before the lock is taken, so no state needs undoing.
  if (width <= 0 || height <= 0 || side <= 0) {
    algotest::logError(__FILE__, __LINE__, "renderOnTex", "Can't render %d x %d content on a %d pixel texture", width,
                       height, side);
    return nullptr;
  }
  SynchronizeGlViewObj* glLock = SynchronizeGlViewObj::getSynchronizeGlViewObj();
  glLock->lock();
  MyGL::pushMatrix();
  const SavedRenderState saved;

  // The value-initialised buffer gives the new texture zeroed contents and is reused for the
  // read-back.
  std::unique_ptr<unsigned char[]> pixels(new unsigned char[static_cast<size_t>(side) * side * 4]());
  GLuint texture = MyGL::createTexture(GL_RGBA, GL_UNSIGNED_BYTE, pixels.get(), side, side, 4);
  MyGL::bindFramebuffer(framebuffer);
  MyGL::framebufferTexture2D(GL_TEXTURE_2D, texture, 0);
  // An incomplete framebuffer undoes the steps in reverse order: state, matrix stack, texture,
  // lock.
  if (!MyGL::checkFramebufferStatus()) {
    saved.restore();
    MyGL::popMatrix();
    MyGL::deleteTextures(1, &texture);
    glLock->unlock();
    return nullptr;
  }

  // The content keeps its aspect ratio: its longer side fills the texture.
  const int longer = std::max(width, height);
  // Content of 1000 x 500 on a 256 texture gives w 256 and h 128; the model-view scale of 0.256
  // shrinks it to that size.
  const int w = width * side / longer;
  const int h = height * side / longer;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  MyGL::setIdentityMatrix(GL_PROJECTION);
  MyGL::setIdentityMatrix(GL_TEXTURE);
  MyGL::setIdentityMatrix(GL_MODELVIEW);
  const float scale = static_cast<float>(w) / static_cast<float>(width);
  MyGL::scaleF(scale, scale, 1);
  MyGL::orthoProjectionX(0, static_cast<float>(w), 0, static_cast<float>(h), -200, 200);
  glViewport(0, 0, side, side);
  renderer->render();

  MyGL::readRGBATexture(texture, side, side, pixels.get());
  // Framebuffer 0 is bound before the texture is deleted; restore() then rebinds whatever the
  // caller had.
  MyGL::bindFramebuffer(0);
  MyGL::deleteTextures(1, &texture);
  if (outWidth) *outWidth = w;
  if (outHeight) *outHeight = h;
  saved.restore();
  MyGL::popMatrix();
  glLock->unlock();
  return pixels;
}
