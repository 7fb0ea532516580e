// Turns finger contacts in window coordinates into touches delivered to the views they began in.
#pragma once

#include "platform/Timer.h"
#include "platform/ui/Touch.h"

#include <map>
#include <memory>
#include <vector>

namespace ui {

class View;

// A touch goes to the view hit at its first contact for every later phase, wherever the finger
// moves. A contact soon after and near the end of the previous tap counts as the next tap. A
// view that does not take multiple touches gets only the first touch that lands on it; later
// ones are dropped until it lifts. A touch whose view has been destroyed is dropped. A view above
// the touch's view may take a moving touch over (View::takesOverTouch). Inside a scroll view
// that delays content touches, the touch's began is held back from its view (recognisers see it
// at once), and so are its moves, until ScrollView::kContentTouchDelay passes or the touch ends
// (then the view has its began first); a touch the scroll view takes over or that is cancelled
// while held never reaches the content.
class TouchDispatcher {
 public:
  // Taps closer together than this, in seconds and points, count up.
  static constexpr double kMultipleTapInterval = 0.35;
  static constexpr double kMultipleTapDistance = 45.0;

  explicit TouchDispatcher(View& root) : m_root(root) {}
  ~TouchDispatcher();
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  void touchBegan(int identifier, const Point& windowLocation, double time);
  void touchMoved(int identifier, const Point& windowLocation, double time);
  // Several fingers that moved together: each view gets its moved touches in one delivery, so it
  // never sees one finger of a pair moved and the other not yet.
  struct Move {
    int identifier;
    Point windowLocation;
  };
  void touchesMoved(const std::vector<Move>& moves, double time);
  void touchEnded(int identifier, const Point& windowLocation, double time);
  void touchCancelled(int identifier, double time);
  // Cancels every touch in progress (the application resigning active, for example).
  void cancelAllTouches(double time);

  bool hasTouches() const { return !m_touches.empty(); }
  // The view whose tree takes the touches.
  View& root() const { return m_root; }

 private:
  void finish(int identifier, TouchPhase phase, const Point& windowLocation, double time);
  // Takes a moved touch's new place and phase, and hands it to a view above that takes it over;
  // false when it did not move.
  bool advance(Touch& touch, const Point& windowLocation, double time);
  // Whether a scroll view above the view delays the touches of its content.
  static bool isDelayedContent(const View& view);
  // Hands a held touch's began to its view now (when it is still held).
  void releaseHeldBegan(int identifier);
  // Forgets that the touch is held, without telling its view; false when it was not held.
  bool dropHeld(int identifier);
  static void deliver(Touch& touch);
  static void deliverToView(Touch& touch);
  static void deliverToView(const TouchSet& touches);
  // Shows the phase to the touch's recognisers first; one that recognised fails the others it
  // may not recognise with and may take the touch from its view.
  static void feedRecognizers(Touch& touch);

  View& m_root;
  std::map<int, std::unique_ptr<Touch>> m_touches;
  // Touches whose began their view has not had yet, with the timer that hands it over.
  std::map<int, std::shared_ptr<platform::Timer>> m_held;
  // The last tap's end, for counting taps.
  double m_lastTapTime = -1e9;
  Point m_lastTapLocation;
  int m_lastTapCount = 0;
};

}  // namespace ui
