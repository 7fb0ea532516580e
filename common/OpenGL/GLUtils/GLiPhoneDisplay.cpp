// The display of the editing view.
#include "OpenGL/GLUtils/GLiPhoneDisplay.h"

#include "OpenGL/GLUtils/MyGL.h"

GLiPhoneDisplay::GLiPhoneDisplay(int scale) : m_scale(scale) {}

int GLiPhoneDisplay::getWidth() const { return m_width; }

int GLiPhoneDisplay::getHeight() const { return m_height; }

// The view size is the drawable size in pixels, the same values as getWidth and getHeight. Both
// stay 100 x 100 until setSize is called.
int GLiPhoneDisplay::getViewWidth() const { return m_width; }

int GLiPhoneDisplay::getViewHeight() const { return m_height; }

float GLiPhoneDisplay::getScale() const { return static_cast<float>(m_scale); }

void GLiPhoneDisplay::correctTouchOrientation(int& x, int& y) const {
  x = x * m_scale;
  // Scales the touch by m_scale and flips it against the height in pixels. For example, with scale
  // 2 and height 200, a touch at (10, 30) becomes (20, 140).
  y = getHeight() - y * m_scale;
}

void GLiPhoneDisplay::setProjectionOrientation() { MyGL::setIdentityMatrix(GL_PROJECTION); }

void GLiPhoneDisplay::setSize(int width, int height) {
  m_width = width;
  m_height = height;
}

int GLiPhoneDisplay::getOrientation() const { return m_orientation; }

void GLiPhoneDisplay::setOrientation(int orientation) { m_orientation = orientation; }

void GLiPhoneDisplay::setViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

std::unique_ptr<GLDisplay> createGLDisplay(int scale) { return std::make_unique<GLiPhoneDisplay>(scale); }
