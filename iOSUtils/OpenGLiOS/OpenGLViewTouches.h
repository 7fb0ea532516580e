// The editing view's touch rules: platform touches become the engine's touch events with the view's ids.
#pragma once

#include <functional>
#include <vector>

#include "OpenGL/GLUtils/GLCanvas.h"

// One finger of a touch event as the view receives it.
struct ViewTouch {
  // Identifies the finger for as long as it touches; compared only.
  const void* touch;
  // In view points.
  double x;
  double y;
  // Seconds.
  double timestamp;
};

// Gives every finger an id of its own (never reused), keeps the process-wide touch list in step
// and sends each phase to the engine. A single finger that moves within 0.1 s of touching down
// sends no move until it has left a small circle around where it touched, so that a tap does not
// become a drag. Main thread only.
class OpenGLViewTouches {
 public:
  // What reaches the engine: the touch id, the position in points (truncated), the phase and the
  // time.
  using Sender = std::function<void(int id, int x, int y, EGLTouchType type, double time)>;
  // The engine's device metric by index (the user interface's code 6); read once, at the first
  // move that needs the threshold.
  using DeviceMetric = std::function<double(int index)>;

  OpenGLViewTouches(Sender send, DeviceMetric deviceMetric);

  // Each returns whether the view should draw a frame now.
  bool touchesBegan(const std::vector<ViewTouch>& event);
  bool touchesMoved(const std::vector<ViewTouch>& event);
  bool touchesEnded(const std::vector<ViewTouch>& event) { return finish(event, KTouchEnded); }
  bool touchesCancelled(const std::vector<ViewTouch>& event) { return finish(event, KTouchCancelled); }

  // Cancels every tracked touch at the given time and forgets them, so that a finger that lifts
  // later sends nothing.
  void cancelAllTouches(double time);

  void setProcessMoveActions(bool enabled) { m_processMoveActions = enabled; }

  // The threshold on the squared distance in points: (int(metric 3 x metric 4))^2 / 10; the
  // square root of that is the radius in points (about 10 on the smallest devices, 42 and 93 on
  // larger ones).
  static int moveThresholdFor(double scaleFactor, double fingerSize);
  // Within this many seconds of a single finger's touch-down its small moves are dropped.
  static constexpr double KEarlyMoveWindow = 0.1;

 private:
  int moveThreshold();
  bool isEarlySmallMove(const std::vector<ViewTouch>& event);
  int track(const ViewTouch& touch);
  bool finish(const std::vector<ViewTouch>& event, EGLTouchType type);

  Sender m_send;
  DeviceMetric m_deviceMetric;
  int m_touchIdCounter = 0;
  int m_moveThreshold = -1;
  double m_firstTouchTime = -1;
  double m_firstTouchX = 0;
  double m_firstTouchY = 0;
  bool m_processMoveActions = true;
};
