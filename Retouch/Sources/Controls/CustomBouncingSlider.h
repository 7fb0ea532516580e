// The brush slider whose thumb swells under the finger and springs back when it lets go.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Slider.h"

#include <string>

// A slider with an extra picture of its thumb laid over the drawn one. A grab within a square of
// at least kGrabSide points around the thumb grows the picture to 1.5 times its size, held there
// until the finger lifts; then it springs back over 0.2 s. Both animations run under the layer key
// kPulsingKey and keep their last value once over.
class CustomBouncingSlider : public ui::Slider {
 public:
  static constexpr const char* kPulsingKey = "pulsing";
  static constexpr double kGrabSide = 50;
  static constexpr double kGrowDuration = 0.02;
  static constexpr double kShrinkDuration = 0.2;

  CustomBouncingSlider(const ui::Rect& frame, const std::string& customThumbImageName);

  // The thumb's rectangle for the bounds, the track and the current value.
  ui::Rect thumbRect() const;
  // Sets the value through the slider, then moves the thumb picture with it.
  void setValue(double value, bool animated = false);
  // Centres the thumb picture on the thumb (whole points) and brings it to the front.
  void positionAndUpdatePopupView();
  void increaseThumb();
  void decreaseThumb();
  // Later pictures only: the picture already shown stays.
  void setCustomThumbImage(const std::string& imageName);
  void bringThumbImageToFront();

  const ui::ImageView& thumbImageView() const { return *m_thumbImageView; }

  void touchesEnded(const ui::TouchSet& touches) override;

 protected:
  bool beginTracking(const ui::Touch& touch) override;
  bool continueTracking(const ui::Touch& touch) override;
  // A null touch is a cancelled drag.
  void endTracking(const ui::Touch* touch) override;

 private:
  // Stops the thumb's animations, springs it back and leaves its model size at rest.
  void springBack();

  ui::ImagePtr m_thumbImage;
  ui::ImageView* m_thumbImageView = nullptr;
};
