// The wrapped slider: built by colour type, reporting its value with the ceiling applied.
#include "Retouch/Sources/Controls/CustomSliderView.h"

#include "Retouch/Sources/Controls/CustomBouncingSlider.h"
#include "platform/ui/ImageView.h"

#include <algorithm>
#include <memory>

namespace {

ui::ImagePtr customSliderImage(const char* name) { return ui::Image::imageNamed(name); }

// Only colour types 0, 1 and 2 make a slider; type 0 is the bouncing slider, given the same knob
// name that becomes its normal thumb image.
std::unique_ptr<ui::Slider> makeCustomSlider(uint16_t colorType, const ui::Rect& frame) {
  std::unique_ptr<ui::Slider> slider;
  switch (colorType) {
    case 0:
      slider = std::make_unique<CustomBouncingSlider>(frame, "slider_knob_quick");
      slider->setMinimumTrackImage(customSliderImage("slider_active"), ui::kControlStateNormal);
      slider->setMaximumTrackImage(customSliderImage("slider_normal"), ui::kControlStateNormal);
      slider->setThumbImage(customSliderImage("slider_knob_quick"), ui::kControlStateNormal);
      // While highlighted, the bouncing slider's thumb shows the transparent image instead of the
      // knob.
      slider->setThumbImage(customSliderImage("slider_transparent_thumb"), ui::kControlStateHighlighted);
      break;
    case 1:
      slider = std::make_unique<ui::Slider>(frame);
      slider->setMinimumTrackImage(customSliderImage("slider_active_bg"), ui::kControlStateNormal);
      slider->setMaximumTrackImage(customSliderImage("slider_white_bg"), ui::kControlStateNormal);
      slider->setThumbImage(customSliderImage("slider_knob"), ui::kControlStateNormal);
      break;
    case 2:
      slider = std::make_unique<ui::Slider>(frame);
      slider->setMinimumTrackImage(customSliderImage("slider_bg"), ui::kControlStateNormal);
      // Both track halves use one image, so the part left of the thumb looks no different from the
      // part right of it.
      slider->setMaximumTrackImage(customSliderImage("slider_bg"), ui::kControlStateNormal);
      slider->setThumbImage(customSliderImage("slider_knob"), ui::kControlStateNormal);
      break;
    default:
      break;
  }
  return slider;
}

}  // namespace

CustomSliderView::CustomSliderView(const ui::Rect& frame, uint16_t sliderColorType, CustomSliderDelegate* delegate)
    : ui::View(frame), m_delegate(delegate) {
  // The slider fills the view from the view's own origin, so its coordinates and the view's
  // coincide.
  std::unique_ptr<ui::Slider> slider = makeCustomSlider(sliderColorType, {0, 0, frame.size.width, frame.size.height});
  // An unknown colour type returns null here: the view stays empty, m_slider stays null, and every
  // other method checks for that and does nothing.
  if (!slider) return;
  // The line is added before the slider, so it lies beneath it in the subview order.
  if (sliderColorType == 2) {
    // The warmth line lies under the slider, at its left edge, centred on it vertically.
    auto line = std::make_unique<ui::ImageView>(customSliderImage("warmth_slider_line"));
    const ui::Size size = line->frame().size;
    line->setFrame({slider->frame().minX(), slider->frame().midY() - size.height / 2, size.width, size.height});
    addSubview(std::move(line));
  }
  // Continuous, so value changes arrive during the drag as well as on release.
  slider->setContinuous(true);
  slider->addTarget(this, [this](ui::Control& sender) { onSliderValueChanged(static_cast<ui::Slider&>(sender)); },
                    ui::kControlEventValueChanged);
  // addSubview takes ownership and hands back the added view; m_slider is only a pointer to it.
  m_slider = static_cast<ui::Slider*>(addSubview(std::move(slider)));
}

// Also resets the reported ceiling to the new maximum, so a lower ceiling must be set after this
// call: maximum 100, then allowed 80, lets the thumb reach 100 while reports stop at 80.
void CustomSliderView::setMaximumValue(float value) {
  if (!m_slider) return;
  m_slider->setMaximumValue(value);
  m_maxAllowedValue = value;
}

void CustomSliderView::setMaximumAllowedValue(float value) {
  // Ignored when there is no slider, like every other setter.
  if (m_slider) m_maxAllowedValue = value;
}

void CustomSliderView::setMinimumValue(float value) {
  if (m_slider) m_slider->setMinimumValue(value);
}

void CustomSliderView::setCurrentValue(float value) {
  if (!m_slider) return;
  moveSliderTo(value);
  // Stored after the move, so a double tap later returns to this value.
  m_sliderDefaultValue = value;
}

// Reads 0 when there is no slider.
float CustomSliderView::getCurrentValue() const { return m_slider ? static_cast<float>(m_slider->value()) : 0.0f; }

void CustomSliderView::onSliderValueChanged(ui::Slider& slider) {
  // The ceiling starts at 0, so until one of the maximum setters runs, every positive value is
  // reported as 0.
  const float value = std::min(static_cast<float>(slider.value()), m_maxAllowedValue);
  if (m_delegate) m_delegate->sliderValueChanged(value, tag());
}

void CustomSliderView::onDoubleTap(ui::GestureRecognizer&) {
  // A reset value of 0 means no reset; this path moves the thumb without calling the delegate.
  if (!m_slider || m_sliderDefaultValue == 0) return;
  moveSliderTo(m_sliderDefaultValue);
}

// Reaches the bouncing slider through its own type so that its setValue, which moves its thumb
// picture, runs rather than the plain slider's.
void CustomSliderView::moveSliderTo(float value) {
  if (auto* bouncing = dynamic_cast<CustomBouncingSlider*>(m_slider))
    bouncing->setValue(value);
  else
    m_slider->setValue(value);
}

// Only the width changes; the origin and height stay, and the view is resized even when there is
// no slider.
void CustomSliderView::resizeSliderViewToFitWidth(double width) {
  const ui::Rect own = frame();
  setFrame({own.origin, {width, own.size.height}});
  if (!m_slider) return;
  m_slider->setFrame({0, 0, width, m_slider->frame().size.height});
  // The popup is placed again after the frame change, because the thumb's position along the track
  // depends on the new width.
  if (auto* bouncing = dynamic_cast<CustomBouncingSlider*>(m_slider)) bouncing->positionAndUpdatePopupView();
}

// The thumb's rectangle for the current value, in the slider's coordinates, which are also the
// view's since the slider sits at the origin.
ui::Rect CustomSliderView::thumbRect() const {
  if (!m_slider) return {};
  return m_slider->thumbRectForBounds(m_slider->bounds(), m_slider->trackRectForBounds(m_slider->bounds()),
                                      m_slider->value());
}
