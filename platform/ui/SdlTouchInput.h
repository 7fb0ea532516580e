// Touches from a desktop: SDL's mouse, wheel and touch-screen events as fingers on the window.
#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <map>

union SDL_Event;

namespace ui {

class TouchDispatcher;

// The left mouse button is one finger. A right-button drag is a two-finger pan: two fingers a
// little apart on either side of the pointer, moving with it together. The editor takes the
// fingers of a move one after the other and pans by their midpoint in whole pixels, so the pair
// moves in one touch event per step of kPanStep points along each axis: a pointer motion taken in
// one stride would show the editor, between the two fingers, a pair whose spacing changed by the
// whole motion (a pinch), and an odd step would round each half-step of the midpoint the same way.
// The pair follows the pointer to the nearest even offset from where the drag began. The wheel
// scrolls the innermost scroll view under the pointer that scrolls (ScrollView::scrollByWheel);
// over a scroll view none of which scrolls it does nothing. Elsewhere (the photo) a wheel step is
// a pinch about the pointer: two fingers put down around it, spread (up) or closed (down) by
// kPinchStep, and lifted. SDL's finger events from a touch screen are real touches. Mouse events
// SDL makes up from a touch screen are ignored, since the finger events carry them already.
class SdlTouchInput {
 public:
  static constexpr double kTwoFingerHalfSpacing = 20.0;  // points either side of the pointer
  static constexpr double kPinchStep = 1.1;               // spread per wheel step
  static constexpr int kPanStep = 2;                      // points per axis and step of a two-finger pan

  explicit SdlTouchInput(TouchDispatcher& dispatcher) : m_dispatcher(dispatcher) {}

  // Handles a mouse, wheel or finger event of a window of the given size in points, at the clock
  // time; false for other events.
  bool handle(const SDL_Event& event, const Size& windowPoints, double time);

 private:
  // Whether a scroll view under the pointer took the wheel's steps.
  bool scrollUnderPointer(int steps);
  void pinch(const Point& centre, double factor, double time);
  // Moves the pan's fingers towards the pointer.
  void pan(double time);
  Point panFinger(int index) const;

  TouchDispatcher& m_dispatcher;
  bool m_leftDown = false;
  bool m_rightDown = false;
  Point m_pointer;
  // Where the right-button drag began, and the midpoint of its two fingers now.
  Point m_panOrigin;
  Point m_panAt;
  std::map<int64_t, int> m_fingerIdentifiers;
  int m_nextFingerIdentifier = 100;
};

}  // namespace ui
