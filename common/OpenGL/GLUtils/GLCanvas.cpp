// The canvas's clock, display attachment and event forwarding.
#include "OpenGL/GLUtils/GLCanvas.h"

void GLCanvas::onAccelerateEvent(float, float, float, double) {}

void GLCanvas::onDisplaySettingsChanging() {}

void GLCanvas::onDisplaySettingsChanged() {}

void GLCanvas::setDisplay(GLDisplay* display) {
  // Only a canvas that already had a display hears the changing notice; the first attachment skips
  // it.
  if (m_display) onDisplaySettingsChanging();
  m_display = display;
  onDisplaySettingsChanged();
}

void GLCanvas::updateCanvasTimer(double t) {
  // The difference uses the previous m_time, so it must be taken before m_time is overwritten.
  m_timeSincePreviousFrame = static_cast<float>(t - m_time);
  m_time = t;
}

void GLCanvas::processRedrawEvent() { redraw(); }

void GLCanvas::processAccelerateEvent(float x, float y, float z, double time) { onAccelerateEvent(x, y, z, time); }
