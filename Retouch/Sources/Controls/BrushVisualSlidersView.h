// A small read-out of the brush's radius, hardness and opacity on three display-only sliders.
#pragma once

#include "platform/ui/Slider.h"
#include "platform/ui/View.h"

#include <cstdint>

// A slider whose track is its whole bounds.
class CustomVisualSlider : public ui::Slider {
 public:
  using ui::Slider::Slider;
  ui::Rect trackRectForBounds(const ui::Rect& bounds) const override { return bounds; }
};

// Rows of type 0 (radius), 1 (hardness) and 2 (opacity), each a caption, a value and a slider
// that only displays. Nothing in the program creates the read-out yet.
class BrushVisualSlidersView : public ui::View {
 public:
  explicit BrushVisualSlidersView(const ui::Rect& frame);

  std::unique_ptr<ui::View> createSliderViewWithType(uint16_t type, float value, const ui::Rect& frame);
  std::unique_ptr<CustomVisualSlider> createSliderWithFrame(const ui::Rect& frame, float value) const;

  // Indexes 0 to 2; others are ignored.
  void setSliderValue(float value, int index);
  void setSliderMaxValue(float value, int index);
  void setSliderMinValue(float value, int index);
  void setRadiusValue(float value);
  void setFeatherValue(float value);
  void setFlowValue(float value);

  CustomVisualSlider* slider(int index) const { return index >= 0 && index < 3 ? m_sliders[index] : nullptr; }
  // The value label of a row: tags 1000 to 1002.
  static constexpr int kValueLabelTag = 1000;

 private:
  CustomVisualSlider* m_sliders[3] = {nullptr, nullptr, nullptr};
};
