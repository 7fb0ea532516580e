// Solid-colour bands around the image.
#include "OpenGL/PhotoEditor/SolidPhotoEditorToolBackground.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "OpenGL/GLUtils/MyGL.h"
#include "algotest/algotest/ScopedDrawingColour.h"

namespace {

// Rounds half up: 0.5 gives floor(127.5 + 0.5) = 128.
uint8_t toByte(float component) {
  return static_cast<uint8_t>(std::floor(component * 255.0f + 0.5f));
}

}  // namespace

void SolidPhotoEditorToolBackground::drawBackground(const TRect<float>& view, const TRect<float>& image) {
  // A point image has no sides to band around; the whole view is background.
  if (image.x0 == image.x1 && image.y0 == image.y1) {
    // Leaves the band colour unused; the view is cleared instead.
    clear();
    return;
  }
  const algotest::ScopedDrawingColour colour(toByte(m_red), toByte(m_green), toByte(m_blue), toByte(m_alpha));
  // Coordinates are inclusive, so the width is x1 - x0 + 1, truncated to whole pixels.
  const float viewWidth = std::trunc(view.x1 - view.x0 + 1);
  // The side bands stop at the view's bottom edge even when the image reaches further down.
  const float sideHeight = std::min(image.y1, view.y1) - image.y0 + 1;
  if (view.y0 < image.y0) MyGL::displayRectF(view.x0, view.y0, viewWidth, image.y0, 0, KNoTexProgram);
  if (view.x0 < image.x0) MyGL::displayRectF(view.x0, image.y0, image.x0 - view.x0 + 1, sideHeight, 0, KNoTexProgram);
  if (image.x1 < view.x1) MyGL::displayRectF(image.x1, image.y0, view.x1 - image.x1 + 1, sideHeight, 0, KNoTexProgram);
  // Starts one pixel left of the view and is one pixel wider than the top band.
  if (image.y1 < view.y1)
    MyGL::displayRectF(view.x0 - 1, image.y1, viewWidth + 1, view.y1 - image.y1 + 1, 0, KNoTexProgram);
}
