// Forwarding a tracking button's touch phases to its delegate.
#include "Retouch/Sources/Controls/CustomTrackingButton.h"

#include "Retouch/Sources/Controls/CustomButton.h"

bool CustomTrackingButton::beginTracking(const ui::Touch& touch) {
  // The base tracking runs first, and its result is ignored: returning true keeps the touch
  // tracked.
  ui::Button::beginTracking(touch);
  if (m_delegate) m_delegate->customBtnBeginTracking(*this);
  return true;
}

bool CustomTrackingButton::continueTracking(const ui::Touch& touch) {
  ui::Button::continueTracking(touch);
  // The outside flag is recomputed on every move, so the delegate sees the finger leave and come
  // back.
  const bool outside = !isWithinTrackingArea(bounds(), touch.locationInView(this));
  if (m_delegate) m_delegate->customBtnContinueTracking(*this, outside);
  return true;
}

void CustomTrackingButton::endTracking(const ui::Touch* touch) {
  ui::Button::endTracking(touch);
  // Null: the touch was cancelled, which the delegate does not hear about.
  if (touch && m_delegate) m_delegate->customBtnEndTracking(*this);
}

void CustomTrackingButton::setCaption(const ui::View* caption) {
  m_caption = caption;
  // The caption's lifetime is held weakly, so a caption destroyed later is detected as expired
  // instead of being read.
  m_captionLifetime = caption != nullptr ? caption->lifetime() : std::weak_ptr<const void>();
}

bool CustomTrackingButton::pointInside(const ui::Point& point) const {
  if (ui::Button::pointInside(point)) return true;
  // The caption counts only while it exists, is in a view tree and is shown at more than 1%
  // opacity.
  if (m_caption == nullptr || m_captionLifetime.expired() || m_caption->superview() == nullptr) return false;
  if (m_caption->isHidden() || m_caption->alpha() <= 0.01) return false;
  // The point is converted into the caption's coordinates and tested against its bounds.
  return m_caption->bounds().contains(convertPoint(point, m_caption));
}
