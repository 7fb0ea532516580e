// Settings, the covered-view skip and the one-time clear of tool backgrounds.
#include "OpenGL/PhotoEditor/PhotoEditorToolBackgroundCommon.h"

#include <GLES2/gl2.h>

#include <cstdlib>

#include "algotest/algotest/MyGLErrors.h"
#include "algotest/algotest/algotest_log.h"

PhotoEditorToolBackground* PhotoEditorToolBackgroundCommon::setResourceManager(VLResourceManager* resourceManager) {
  m_resource_manager = resourceManager;
  return this;
}

PhotoEditorToolBackground* PhotoEditorToolBackgroundCommon::setHost(PhotoEditorHost* host) {
  m_host = host;
  return this;
}

PhotoEditorToolBackground* PhotoEditorToolBackgroundCommon::setColor(float r, float g, float b, float a) {
  m_red = r;
  m_green = g;
  m_blue = b;
  m_alpha = a;
  return this;
}

void PhotoEditorToolBackgroundCommon::draw(const TRect<float>& view, const TRect<float>& image) {
  // A view with zero width or zero height counts as empty.
  const bool viewIsEmpty = view.x0 == view.x1 || view.y0 == view.y1;
  const bool imageCoversView =
      image.x0 <= view.x0 && image.y0 <= view.y0 && view.x1 <= image.x1 && view.y1 <= image.y1;
  // Only a non-empty view lying wholly inside the image is skipped, with no clear and no paint.
  // For example, view 0..100 inside image -10..110 is skipped; an empty view still draws.
  if (!viewIsEmpty && imageCoversView) return;
  if (m_clear_pending) {
    // The flag is reset before clearing, so each background clears at most once, even when the
    // clear only logs.
    m_clear_pending = false;
    clear();
  }
  drawBackground(view, image);
}

void PhotoEditorToolBackgroundCommon::clear() {
  glClearColor(m_red, m_green, m_blue, m_alpha);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const GLenum error = glGetError();
  // A hidden window is logged and drawing goes on.
  if (error == GL_INVALID_FRAMEBUFFER_OPERATION) {
    algotest::logError(__FILE__, __LINE__, "clear",
                       "GL_INVALID_FRAMEBUFFER_OPERATION error was occured. Check window visibility.");
  } else if (error != GL_NO_ERROR) {
    algotest::MyGL::dumpGLError("", __LINE__, "glClear", error);
    // Any other GL error is dumped and ends the process.
    std::abort();
  }
}
