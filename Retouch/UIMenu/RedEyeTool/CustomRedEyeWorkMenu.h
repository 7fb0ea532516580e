// The red-eye tool's work panels: Automatic mode and Mark eye over the apply strip.
#pragma once

#include "Retouch/UIMenu/UIToolsMenu/CustomToolWorkMenuiPhone.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"

// The tablet's panel is the base work panel as it is.
class CustomRedEyeWorkMenuiPad : public CustomWorkMenu {};

// The phone's panel lays itself out again for each orientation, but leaves the row's visibility,
// its background and the title strip's triangle as they are. Its row starts with no button active.
class CustomRedEyeWorkMenuiPhone : public CustomToolWorkMenuiPhone {
 protected:
  bool revealsButtonRow() const override { return false; }
  bool hidesTriangleInPortrait() const override { return false; }
};
