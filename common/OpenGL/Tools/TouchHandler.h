// What receives a tool's touches before the tool itself: the menu bridge of the tool's screen menu.
#pragma once

// Each callback gets the touch id and the touch's current screen point; setting handled tells the
// tool that the touch was consumed and that it must not treat it itself.
class TouchHandler {
 public:
  virtual ~TouchHandler() = default;

  virtual void handleTouchStart(int touchId, int x, int y, bool& handled) = 0;
  // dx, dy: the motion since the previous report.
  virtual void handleTouchMove(int touchId, int x, int y, int dx, int dy, bool& handled) = 0;
  // Ended and cancelled touches alike.
  virtual void handleTouchFinish(int touchId, int x, int y, bool& handled) = 0;
  virtual void handleTouchDouble(int touchId, int x, int y, bool& handled) = 0;
  virtual void handleTouchLong(int touchId, int x, int y, bool& handled) = 0;
};
