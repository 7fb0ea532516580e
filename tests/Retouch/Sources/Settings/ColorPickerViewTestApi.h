// Test access to the colour picker's swatch and markers.
#pragma once

#include "Retouch/Sources/Controls/ColorPickerView.h"

// Static readers for the picker's private subviews. They report what the swatch, cross-hairs,
// brightness bar and gradient view hold now, so tests can check placement without a public
// accessor.
class ColorPickerViewTestApi {
 public:
  static const ui::Color& swatchColor(const ColorPickerView& picker) { return picker.m_showColor->backgroundColor(); }
  static ui::Point crossHairsCenter(const ColorPickerView& picker) { return picker.m_crossHairs->center(); }
  static ui::Point brightnessBarCenter(const ColorPickerView& picker) { return picker.m_brightnessBar->center(); }
  static const ui::Color& barColor(const ColorPickerView& picker) { return picker.m_gradientView->theColor(); }
};
