// What a slider tool view reports while the user moves it.
#pragma once

class MeasureSliderDelegate {
 public:
  virtual ~MeasureSliderDelegate() = default;
  // The slider's value as an integer; the parameter id is the slider view's tag.
  virtual void sliderValueChanged(int value, int parameterId) = 0;
  // The finger left the slider.
  virtual void sliderTouchUp() = 0;
};
