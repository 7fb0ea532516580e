// Gesture recognisers: taps, swipes and long presses read from the touches of a view.
#pragma once

#include "platform/ui/Touch.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;

class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
  // Whether the two may both recognise from the same touches; either one's yes allows it.
  virtual bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer& /*other*/) { return false; }
};

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

// A recogniser belongs to a view (View::addGestureRecognizer) and sees the touches that begin in
// that view or below it before the views do. Once it recognises, the others watching the same
// touches fail unless a delegate lets them recognise simultaneously, and — when it cancels
// touches in the view — the view gets a cancel and nothing more of those touches. Discrete
// gestures (tap, swipe) end at once; continuous ones (long press) begin, change and end. Actions
// run on every change of state except to failed. Main thread only.
class GestureRecognizer {
 public:
  using Action = std::function<void(GestureRecognizer&)>;

  virtual ~GestureRecognizer();
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;

  void addTarget(Action action) { m_actions.push_back(std::move(action)); }
  GestureState state() const { return m_state; }
  View* view() const { return m_view; }
  bool isEnabled() const { return m_enabled; }
  void setEnabled(bool enabled);
  bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
  void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }
  void setDelegate(GestureRecognizerDelegate* delegate) { m_delegate = delegate; }
  GestureRecognizerDelegate* delegate() const { return m_delegate; }
  // Where the gesture is, in a view's coordinates (the last touch's location).
  Point locationInView(const View* view) const;

  // Called by the touch dispatcher.
  void touchBegan(const Touch& touch);
  void touchMoved(const Touch& touch);
  void touchEnded(const Touch& touch);
  void touchCancelled(const Touch& touch);
  bool canRecognizeWith(GestureRecognizer& other);
  // Back to possible once every touch it watched has ended and its gesture is over.
  void resetIfFinished();
  // Fails a possible gesture or cancels one under way (another recogniser won).
  void failOrCancel();
  bool isRecognized() const { return m_state == GestureState::Began || m_state == GestureState::Changed || m_state == GestureState::Ended; }
  // Expires when the recogniser is destroyed (touches in progress keep only a plain pointer).
  std::weak_ptr<const void> lifetime() const { return m_lifetime; }

 protected:
  GestureRecognizer() = default;
  // Moves to a state; the base tells the targets and stops the pending timer of a finished one.
  void setState(GestureState state);
  virtual void began(const Touch&) {}
  virtual void moved(const Touch&) {}
  virtual void ended(const Touch&) {}
  virtual void cancelled(const Touch&) { setState(isRecognized() ? GestureState::Cancelled : GestureState::Failed); }
  virtual void reset() {}
  // A delayed step (a long press's wait); a later call replaces it, a reset drops it.
  void after(double seconds, std::function<void()> step);
  Point m_location;  // window coordinates

 private:
  friend class View;
  View* m_view = nullptr;
  GestureState m_state = GestureState::Possible;
  bool m_enabled = true;
  bool m_cancelsTouchesInView = true;
  GestureRecognizerDelegate* m_delegate = nullptr;
  std::vector<Action> m_actions;
  int m_activeTouches = 0;
  std::shared_ptr<const void> m_lifetime = std::make_shared<int>(0);
};

// One or more taps of one finger, each short and still; a multiple tap fails when the next tap
// does not come within the multiple-tap interval.
class TapGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kAllowableMovement = 10;
  static constexpr double kMaximumTapDuration = 0.5;

  explicit TapGestureRecognizer(Action action = {}) {
    if (action) addTarget(std::move(action));
  }
  int numberOfTapsRequired() const { return m_tapsRequired; }
  void setNumberOfTapsRequired(int taps) { m_tapsRequired = std::max(1, taps); }

 protected:
  void began(const Touch& touch) override;
  void moved(const Touch& touch) override;
  void ended(const Touch& touch) override;
  void reset() override { m_taps = 0; }

 private:
  int m_tapsRequired = 1;
  int m_taps = 0;
  Point m_start;
  double m_startTime = 0;
};

enum SwipeDirection : unsigned { kSwipeRight = 1, kSwipeLeft = 2, kSwipeUp = 4, kSwipeDown = 8 };

// A quick straight stroke in one of the allowed directions.
class SwipeGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr double kMinimumDistance = 50;
  static constexpr double kMaximumDuration = 0.5;

  explicit SwipeGestureRecognizer(unsigned directions = kSwipeRight, Action action = {}) : m_directions(directions) {
    if (action) addTarget(std::move(action));
  }
  unsigned direction() const { return m_directions; }
  void setDirection(unsigned directions) { m_directions = directions; }

 protected:
  void began(const Touch& touch) override;
  void moved(const Touch& touch) override;
  void ended(const Touch& touch) override { moved(touch); if (state() == GestureState::Possible) setState(GestureState::Failed); }

 private:
  unsigned m_directions;
  Point m_start;
  double m_startTime = 0;
};

// A finger held still for the minimum duration: begins then, changes as it moves, ends on lift.
class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  explicit LongPressGestureRecognizer(Action action = {}) {
    if (action) addTarget(std::move(action));
  }
  double minimumPressDuration() const { return m_duration; }
  void setMinimumPressDuration(double seconds) { m_duration = seconds; }
  void setAllowableMovement(double points) { m_allowableMovement = points; }

 protected:
  void began(const Touch& touch) override;
  void moved(const Touch& touch) override;
  void ended(const Touch& touch) override;

 private:
  double m_duration = 0.5;
  double m_allowableMovement = 10;
  Point m_start;
};

}  // namespace ui
