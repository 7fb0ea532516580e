// The removal tool's taps on screen: the outline texture, the display projection and each tap's animation.
#include "OpenGL/Tools/RetouchPhotoEditorTool.h"

#include "OpenGL/GLUtils/GLDisplay.h"
#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorResourceTextures.h"
#include "OpenGL/PhotoEditor/ResourceManagerImpl.h"
#include "algotest/algotest/ImsplitRendering.h"

#include <algorithm>
#include <cmath>

namespace {

// The smallest power of two not below `side`; for example 100 gives 128, and 0 or 1 give 1.
int nextPowerOfTwo(int side) {
  int power = 1;
  while (power < side) power *= 2;
  return power;
}

}  // namespace

// Builds a pixel projection for the display with y growing downward (top 0, bottom the height) for
// the taps to use, then restores the caller's projection.
void RetouchPhotoEditorTool::updateTapProjection() {
  GLDisplay* display = getPhotoEditorDisplay();
  const auto width = static_cast<float>(display->getWidth());
  const auto height = static_cast<float>(display->getHeight());
  TapPoint::m_screen_size = {width, height};
  const matr4 saved = MyGL::getProjectionMatrix();
  MyGL::setIdentityMatrix(GL_PROJECTION);
  MyGL::orthoProjectionX(0, width, height, 0, -200, 200);
  TapPoint::m_projection_matr = MyGL::getProjectionMatrix();
  MyGL::setProjectionMatrix(&saved);
}

void RetouchPhotoEditorTool::drawTaps() {
  const std::lock_guard<std::mutex> lock(m_taps_mutex);
  if (m_taps.empty()) return;
  // The outline texture is loaded once, at the first drawing with a tap, and its sizes are shared
  // with every tap.
  if (m_contour_texture == 0) {
    m_contour_texture = getResourceManager()->getTexture(PhotoEditorResourceTextures::KTapEdgeTexture,
                                                         &m_contour_texture_size.x, &m_contour_texture_size.y, false);
    TapPoint::m_contour_tex_size = m_contour_texture_size;
    TapPoint::m_contour_tex_norm_size = {nextPowerOfTwo(m_contour_texture_size.x),
                                         nextPowerOfTwo(m_contour_texture_size.y)};
  }
  // The selection drawn before leaves blending as it needs it.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  algotest::bindTileTexture(m_contour_texture, GL_LINEAR);
  PhotoEditorHost* host = m_host;
  // The host pointer is captured only for this drawing; the mapping is cleared after the loop so
  // no tap keeps it.
  TapPoint::m_image_to_screen = [host](const vect3<float>& p) { return host->imageToScreen(p); };
  // A tap grows to full size, fades out, and leaves the list once its removal has completed.
  auto tap = m_taps.begin();
  // With speed 0.08, scale goes from 0.2 to 1 in about ten frames and alpha from 1 to 0 in about
  // thirteen more. A faded tap stays in the list, drawn invisibly, until its removal is marked
  // done.
  while (tap != m_taps.end()) {
    if (tap->scale < 1) {
      tap->scale += tap->speed;
    } else if (tap->alpha > 0) {
      tap->alpha = std::max(0.0f, tap->alpha - std::fabs(tap->speed));
      tap->scale = 1;
    } else if (tap->done) {
      tap = m_taps.erase(tap);
      continue;
    }
    tap->draw();
    ++tap;
  }
  TapPoint::m_image_to_screen = nullptr;
}
