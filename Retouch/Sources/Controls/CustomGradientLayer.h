// A layer darkening radially from transparent at its centre to half-transparent black.
#pragma once

#include "platform/ui/Layer.h"

// The end colour continues beyond the end circle, whose radius is the shorter side of the bounds.
class CustomGradientLayer : public ui::Layer {
 public:
  CustomGradientLayer();

  static constexpr double kEndAlpha = 0.5;

 private:
  static void drawInContext(cairo_t* cr, const ui::Rect& bounds);
};
