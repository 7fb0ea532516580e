// A finger's phase delivered straight to a control, at a point in the control's own coordinates.
#pragma once

#include "platform/ui/Control.h"

namespace testsupport {

inline void touchControl(ui::Control& control, ui::TouchPhase phase, const ui::Point& point) {
  ui::Touch finger;
  finger.phase = phase;
  finger.view = &control;
  finger.windowLocation = control.convertPoint(point, nullptr);
  const ui::TouchSet touches{&finger};
  switch (phase) {
    case ui::TouchPhase::Began:
      control.touchesBegan(touches);
      break;
    case ui::TouchPhase::Moved:
    case ui::TouchPhase::Stationary:
      control.touchesMoved(touches);
      break;
    case ui::TouchPhase::Ended:
      control.touchesEnded(touches);
      break;
    case ui::TouchPhase::Cancelled:
      control.touchesCancelled(touches);
      break;
  }
}

}  // namespace testsupport
