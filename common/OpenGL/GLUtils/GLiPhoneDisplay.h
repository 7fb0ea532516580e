// The display of the editing view.
#pragma once

#include "OpenGL/GLUtils/GLDisplay.h"

// The one display implementation: it keeps what the view tells it and does not interpret the
// orientation itself.
class GLiPhoneDisplay : public GLDisplay {
 public:
  explicit GLiPhoneDisplay(int scale);

  int getWidth() const override;
  int getHeight() const override;
  int getViewWidth() const override;
  int getViewHeight() const override;
  float getScale() const override;
  void correctTouchOrientation(int& x, int& y) const override;
  // The projection becomes the identity.
  void setProjectionOrientation() override;
  void setSize(int width, int height) override;
  int getOrientation() const override;
  void setOrientation(int orientation) override;
  void setViewport(int x, int y, int width, int height) override;

 private:
  int m_orientation = 0;
  int m_scale;
  int m_width = 100;
  int m_height = 100;
};
