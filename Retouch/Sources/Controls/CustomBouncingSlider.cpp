// The swelling thumb: its grab square, its keyframe animations and where it sits.
#include "Retouch/Sources/Controls/CustomBouncingSlider.h"

#include "platform/ui/LayerAnimation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

ui::AnimatedValue bouncingSliderScale(double sx, double sy) { return ui::AffineTransform::scaling(sx, sy); }

// There is one key time per scale value, and both pulses pass exactly five values, so the counts
// line up.
const std::vector<double> kBouncingSliderKeyTimes = {0, 0.3, 0.5, 0.8, 1.0};

ui::LayerAnimation bouncingSliderPulse(std::vector<ui::AnimatedValue> scales, double duration) {
  ui::LayerAnimation pulse =
      ui::LayerAnimation::keyframes(ui::LayerProperty::Transform, std::move(scales), kBouncingSliderKeyTimes, duration);
  // Without these two settings the layer would go back to its model transform when the animation
  // ends, instead of keeping the last scale.
  pulse.removedOnCompletion = false;
  pulse.fillsForwards = true;
  return pulse;
}

}  // namespace

CustomBouncingSlider::CustomBouncingSlider(const ui::Rect& frame, const std::string& customThumbImageName)
    : ui::Slider(frame), m_thumbImage(ui::Image::imageNamed(customThumbImageName)) {
  // The picture starts at the thumb's origin, at its own size, for whatever value the slider has
  // on creation. positionAndUpdatePopupView centres it later.
  auto thumbView = std::make_unique<ui::ImageView>(m_thumbImage);
  const ui::Rect thumb = thumbRect();
  thumbView->setFrame({thumb.origin, thumbView->frame().size});
  // Touches reach the slider, not the picture laid over it.
  thumbView->setUserInteractionEnabled(false);
  m_thumbImageView = static_cast<ui::ImageView*>(addSubview(std::move(thumbView)));
}

ui::Rect CustomBouncingSlider::thumbRect() const {
  return thumbRectForBounds(bounds(), trackRectForBounds(bounds()), value());
}

void CustomBouncingSlider::setValue(double value, bool animated) {
  ui::Slider::setValue(value, animated);
  positionAndUpdatePopupView();
}

void CustomBouncingSlider::positionAndUpdatePopupView() {
  const ui::Rect thumb = thumbRect();
  const ui::Size size = m_thumbImageView->bounds().size;
  // A 30-point thumb at x 40 with a 25-point picture, in bounds starting at 0, gives trunc(40 + 15
  // + 0 - 12.5) = 42.
  const double x = std::trunc(thumb.minX() + thumb.size.width * 0.5 + bounds().minX() - size.width * 0.5);
  m_thumbImageView->setFrame({x, thumb.minY(), size.width, size.height});
  bringSubviewToFront(m_thumbImageView);
}

// The picture grows through 1.1 and 1.3 by 1.2 to 1.4 and 1.5 in 0.02 s. The held last value keeps
// the thumb large while the finger stays down.
void CustomBouncingSlider::increaseThumb() {
  m_thumbImageView->layer().addAnimation(
      kPulsingKey, bouncingSliderPulse({bouncingSliderScale(1, 1), bouncingSliderScale(1.1, 1.1),
                                        bouncingSliderScale(1.3, 1.2), bouncingSliderScale(1.4, 1.4),
                                        bouncingSliderScale(1.5, 1.5)},
                                       kGrowDuration));
}

// The pulse starts from normal size, not from 1.5. springBack removes the grow first, so the thumb
// jumps back, swells to 1.2 and settles at 1 over 0.2 s.
void CustomBouncingSlider::decreaseThumb() {
  m_thumbImageView->layer().addAnimation(
      kPulsingKey, bouncingSliderPulse({bouncingSliderScale(1, 1), bouncingSliderScale(1.1, 1.1),
                                        bouncingSliderScale(1.2, 1.2), bouncingSliderScale(1.1, 1.1),
                                        bouncingSliderScale(1, 1)},
                                       kShrinkDuration));
}

void CustomBouncingSlider::setCustomThumbImage(const std::string& imageName) {
  m_thumbImage = ui::Image::imageNamed(imageName);
}

void CustomBouncingSlider::bringThumbImageToFront() { bringSubviewToFront(m_thumbImageView); }

bool CustomBouncingSlider::beginTracking(const ui::Touch& touch) {
  const ui::Point p = touch.locationInView(this);
  const ui::Rect t = thumbRect();
  // When the square is bigger than the thumb it is centred on it: a 30 by 30 thumb at (40, 5)
  // gives the square (30, -5, 50, 50).
  const float side = static_cast<float>(std::max(t.size.height, kGrabSide));
  float left = static_cast<float>(t.minX()), top = static_cast<float>(t.minY());
  if (side > t.size.height) top = static_cast<float>(top - (side - t.size.height) / 2);
  if (side > t.size.width) left = static_cast<float>(left - (side - t.size.width) / 2);
  if (ui::Rect{left, top, side, side}.contains(p)) {
    positionAndUpdatePopupView();
    increaseThumb();
  }
  // Tracking goes to the slider whether or not the grab hit the square. Only the swelling depends
  // on the hit.
  return ui::Slider::beginTracking(touch);
}

bool CustomBouncingSlider::continueTracking(const ui::Touch& touch) {
  positionAndUpdatePopupView();
  return ui::Slider::continueTracking(touch);
}

void CustomBouncingSlider::endTracking(const ui::Touch* touch) {
  // The base call may end this slider's life. The weak reference tells whether members can still
  // be used afterwards.
  const std::weak_ptr<const void> alive = lifetime();
  ui::Slider::endTracking(touch);
  if (alive.expired()) return;
  positionAndUpdatePopupView();
  if (touch) {
    springBack();
    return;
  }
  // A cancelled drag snaps back at once: the held grow would otherwise keep the thumb swollen.
  m_thumbImageView->layer().removeAllAnimations();
  m_thumbImageView->setTransform(ui::AffineTransform::identity());
}

void CustomBouncingSlider::touchesEnded(const ui::TouchSet& touches) {
  const std::weak_ptr<const void> alive = lifetime();
  ui::Slider::touchesEnded(touches);
  if (alive.expired()) return;
  springBack();
}

void CustomBouncingSlider::springBack() {
  m_thumbImageView->layer().removeAllAnimations();
  decreaseThumb();
  // The pulse changes only what is drawn. The identity model transform is what remains once the
  // pulse ends.
  m_thumbImageView->setTransform(ui::AffineTransform::identity());
}
