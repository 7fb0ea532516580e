// The drawable surface the editor draws on: its pixel size, scale, orientation and viewport.
#pragma once

#include <memory>

// What the platform's GL view tells the editor about the surface it draws into. The view gives it
// the framebuffer's size whenever the framebuffer is (re)created.
class GLDisplay {
 public:
  virtual ~GLDisplay() = default;

  // The drawable size in pixels.
  virtual int getWidth() const = 0;
  virtual int getHeight() const = 0;
  // The same size, read by the code that sets projections and viewports.
  virtual int getViewWidth() const = 0;
  virtual int getViewHeight() const = 0;
  // Pixels per view point.
  virtual float getScale() const = 0;
  // Turns a touch in view points with the origin at the top into pixels with the origin at the bottom.
  virtual void correctTouchOrientation(int& x, int& y) const = 0;
  virtual void setProjectionOrientation() = 0;
  virtual void setSize(int width, int height) = 0;
  // 0 to 3, read by the tools when they place screen elements (1 and 3 are the sideways ones).
  virtual int getOrientation() const = 0;
  virtual void setOrientation(int orientation) = 0;
  virtual void setViewport(int x, int y, int width, int height) = 0;
};

// A new display of 100 x 100 pixels with orientation 0; the view passes 2 as the scale on a
// high-density screen and 1 otherwise.
std::unique_ptr<GLDisplay> createGLDisplay(int scale);
