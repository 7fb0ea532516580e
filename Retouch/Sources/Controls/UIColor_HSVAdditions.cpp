// The picker's hue, saturation and value through the colour class's own conversion.
#include "Retouch/Sources/Controls/UIColor_HSVAdditions.h"

HSVType UIColor_HSVAdditions::HSVfromRGB(const RGBType& rgb) {
  // The colour class's HSB conversion is used with full alpha.
  const ui::HSBColor hsb = ui::Color{rgb.r, rgb.g, rgb.b, 1}.toHSB();
  // Hue comes back from 0 to 1 and is scaled to degrees. Pure green (0, 1, 0) gives 120, 1, 1.
  return {hsb.hue * 360, hsb.saturation, hsb.brightness};
}

double UIColor_HSVAdditions::hue(const ui::Color& color) {
  // Divides by 360 again, so green gives 1/3.
  return HSVfromRGB({color.red, color.green, color.blue}).h / 360;
}

double UIColor_HSVAdditions::saturation(const ui::Color& color) {
  return HSVfromRGB({color.red, color.green, color.blue}).s;
}

double UIColor_HSVAdditions::brightness(const ui::Color& color) {
  return HSVfromRGB({color.red, color.green, color.blue}).v;
}
