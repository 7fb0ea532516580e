// Hue, saturation and value of a colour, as the colour picker places its markers by them.
#pragma once

#include "platform/ui/Geometry.h"

// A colour's red, green and blue, each 0 to 1.
struct RGBType {
  double r = 0, g = 0, b = 0;
};
// Hue in degrees (0 to 360), saturation and value 0 to 1.
struct HSVType {
  double h = 0, s = 0, v = 0;
};

// The conversion the colour class already has, in the picker's terms: a grey (black included)
// has hue 0, black saturation 0 as well; on ties red wins over green and green over blue.
class UIColor_HSVAdditions {
 public:
  static HSVType HSVfromRGB(const RGBType& rgb);
  // The colour's hue divided by 360 (0 to 1).
  static double hue(const ui::Color& color);
  static double saturation(const ui::Color& color);
  static double brightness(const ui::Color& color);
  static double value(const ui::Color& color) { return brightness(color); }
};
