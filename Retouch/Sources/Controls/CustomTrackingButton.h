// A button that reports the start, the progress and the end of a touch to a delegate.
#pragma once

#include "platform/ui/Button.h"

class CustomTrackingButton;

// Told about the touches of a CustomTrackingButton; every method has an empty default.
class CustomTrackingButtonDelegate {
 public:
  virtual ~CustomTrackingButtonDelegate() = default;
  virtual void customBtnBeginTracking(CustomTrackingButton& /*button*/) {}
  // outSideControl: the finger is beyond one button size from the button in some direction.
  virtual void customBtnContinueTracking(CustomTrackingButton& /*button*/, bool /*outSideControl*/) {}
  virtual void customBtnEndTracking(CustomTrackingButton& /*button*/) {}
};

// A cancelled touch is not reported. The delegate is not owned.
class CustomTrackingButton : public ui::Button {
 public:
  using ui::Button::Button;

  CustomTrackingButtonDelegate* delegate() const { return m_delegate; }
  void setDelegate(CustomTrackingButtonDelegate* delegate) { m_delegate = delegate; }
  // A view beside the button that names it (a word next to an icon), within the control's touch
  // margin of it: while it is shown, a touch on it is a touch on the button, which must lie above
  // it. Not owned; forgotten once it goes.
  void setCaption(const ui::View* caption);

  bool pointInside(const ui::Point& point) const override;

 protected:
  bool beginTracking(const ui::Touch& touch) override;
  bool continueTracking(const ui::Touch& touch) override;
  void endTracking(const ui::Touch* touch) override;

 private:
  CustomTrackingButtonDelegate* m_delegate = nullptr;
  const ui::View* m_caption = nullptr;
  std::weak_ptr<const void> m_captionLifetime;
};
