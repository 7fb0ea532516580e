// Forwarding a tracking button's touch phases to its delegate.
#include "Retouch/Sources/Controls/CustomTrackingButton.h"

#include "Retouch/Sources/Controls/CustomButton.h"

bool CustomTrackingButton::beginTracking(const ui::Touch& touch) {
  ui::Button::beginTracking(touch);
  if (m_delegate) m_delegate->customBtnBeginTracking(*this);
  return true;
}

bool CustomTrackingButton::continueTracking(const ui::Touch& touch) {
  ui::Button::continueTracking(touch);
  const bool outside = !isWithinTrackingArea(bounds(), touch.locationInView(this));
  if (m_delegate) m_delegate->customBtnContinueTracking(*this, outside);
  return true;
}

void CustomTrackingButton::endTracking(const ui::Touch* touch) {
  ui::Button::endTracking(touch);
  // Null: the touch was cancelled, which the delegate does not hear about.
  if (touch && m_delegate) m_delegate->customBtnEndTracking(*this);
}
