// A brush slider wrapped in a view: its look by colour type, a ceiling on what it reports, a reset value.
#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/View.h"

#include <cstdint>

// Told every value change of a CustomSliderView; the parameter id is the view's tag.
class CustomSliderDelegate {
 public:
  virtual ~CustomSliderDelegate() = default;
  virtual void sliderValueChanged(float value, int parameter) = 0;
};

// Colour type 0 is the bouncing brush slider; 1 the white-track slider; 2 the dark track over the
// warmth line; any other type leaves the view empty, and every operation on the missing slider
// does nothing. The delegate is not owned.
class CustomSliderView : public ui::View {
 public:
  CustomSliderView(const ui::Rect& frame, uint16_t sliderColorType, CustomSliderDelegate* delegate);

  // Sets the slider's maximum and the largest value reported with it.
  void setMaximumValue(float value);
  // The largest value reported, the slider's range unchanged: the thumb may go beyond it while
  // the reports stay at it.
  void setMaximumAllowedValue(float value);
  void setMinimumValue(float value);
  // Sets the value, which also becomes the reset value of a double tap.
  void setCurrentValue(float value);
  float getCurrentValue() const;

  void onSliderValueChanged(ui::Slider& slider);
  // Back to the reset value, unreported; a reset value of 0 counts as none.
  void onDoubleTap(ui::GestureRecognizer& gesture);
  // The view's and the slider's width; the bouncing thumb follows.
  void resizeSliderViewToFitWidth(double width);
  ui::Rect thumbRect() const;

  CustomSliderDelegate* delegate() const { return m_delegate; }
  void setDelegate(CustomSliderDelegate* delegate) { m_delegate = delegate; }
  // Null for an unknown colour type.
  ui::Slider* slider() const { return m_slider; }

 private:
  // The bouncing slider's thumb picture moves with the value.
  void moveSliderTo(float value);

  CustomSliderDelegate* m_delegate;
  ui::Slider* m_slider = nullptr;
  float m_sliderDefaultValue = 0;
  float m_maxAllowedValue = 0;
};
