// One finger on the screen: its phase, tap count, place and the view it began in.
#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// Kept by the touch dispatcher from the finger's first contact until it lifts; views get
// pointers for the length of a delivery.
struct Touch {
  int identifier = 0;
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
  double timestamp = 0;
  Point windowLocation;
  Point previousWindowLocation;
  Point beganWindowLocation;
  // The view the touch began in (by hit testing); it receives every phase.
  View* view = nullptr;
  std::weak_ptr<const void> viewLifetime;
  // The recognisers of the view and the views above it when the touch began, and whether one of
  // them took the touch from the view.
  std::vector<std::pair<GestureRecognizer*, std::weak_ptr<const void>>> recognizers;
  bool takenByGesture = false;

  Point locationInView(const View* view) const;
  Point previousLocationInView(const View* view) const;
};

using TouchSet = std::vector<Touch*>;

}  // namespace ui
