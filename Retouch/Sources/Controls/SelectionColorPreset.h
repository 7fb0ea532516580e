// The selection colour's stored form in the presets: three component texts, red, green, blue.
#pragma once

#include "platform/PropertyList.h"
#include "platform/ui/Geometry.h"

class SelectionColorPreset {
 public:
  static constexpr const char* kKey = "SelectionColor";

  // The opaque colour a stored value gives. The value comes from the user's presets file, so it is
  // read as outside data: anything but an array of exactly three texts that read as finite
  // numbers reads as missing (black, as with no value), and each component is limited to 0-1.
  static ui::Color colorFromValue(const platform::PropertyList& value);
  // The array of the colour's red, green and blue, each written with two decimals.
  static platform::PropertyList valueFromColor(const ui::Color& color);
};
