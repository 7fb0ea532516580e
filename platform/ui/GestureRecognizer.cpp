// The recogniser state machine and the tap, swipe and long-press rules.
#include "platform/ui/GestureRecognizer.h"

#include "platform/RunLoop.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"

#include <cmath>

namespace ui {
namespace {

double distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

GestureRecognizer::~GestureRecognizer() {
  // A pending step holds this recogniser, so it is cancelled on destruction. The main loop is
  // asked only when one exists.
  if (platform::RunLoop::hasMain()) platform::RunLoop::main().cancelPreviousPerformRequests(this);
}

void GestureRecognizer::setEnabled(bool enabled) {
  m_enabled = enabled;
  // Disabling fails a Possible gesture and cancels a Began or Changed one. An ended gesture is
  // left as it is.
  if (!enabled) failOrCancel();
}

Point GestureRecognizer::locationInView(const View* view) const {
  // m_location is in window coordinates, so a null view gets them unconverted.
  return view ? view->convertPointFrom(m_location, nullptr) : m_location;
}

void GestureRecognizer::after(double seconds, std::function<void()> step) {
  platform::RunLoop& loop = platform::RunLoop::main();
  // One pending step per recogniser: scheduling a new step drops the previous one. For example, a
  // tap's failure timer gives way to the next.
  loop.cancelPreviousPerformRequests(this);
  loop.performAfterDelay({this, "gestureStep", {}}, seconds, std::move(step));
}

void GestureRecognizer::setState(GestureState state) {
  // The delegate's veto turns Began into Failed before the state is stored, so no action ever sees
  // a vetoed Began.
  if (state == GestureState::Began && m_delegate && !m_delegate->gestureRecognizerShouldBegin(*this)) state = GestureState::Failed;
  m_state = state;
  if (state != GestureState::Failed) {
    // The actions are copied so that an action adding or removing actions does not disturb the
    // loop. Failed runs no action.
    const std::vector<Action> actions = m_actions;
    for (const auto& action : actions) action(*this);
  }
  const bool over = state == GestureState::Ended || state == GestureState::Cancelled || state == GestureState::Failed;
  if (over) {
    // Cancelling the pending step keeps a timer from moving a gesture that is already over.
    if (platform::RunLoop::hasMain()) platform::RunLoop::main().cancelPreviousPerformRequests(this);
    // With fingers still down, the state stays over until resetIfFinished runs after the last one
    // lifts.
    if (m_activeTouches == 0) resetIfFinished();
  }
}

void GestureRecognizer::resetIfFinished() {
  if (m_activeTouches > 0) return;
  if (m_state == GestureState::Ended || m_state == GestureState::Cancelled || m_state == GestureState::Failed) {
    m_state = GestureState::Possible;
    reset();
  }
}

void GestureRecognizer::failOrCancel() {
  if (m_state == GestureState::Possible) {
    setState(GestureState::Failed);
  } else if (m_state == GestureState::Began || m_state == GestureState::Changed) {
    setState(GestureState::Cancelled);
  }
}

// Either side's delegate can allow the pair, so the answer is the same whichever recogniser asks.
bool GestureRecognizer::canRecognizeWith(GestureRecognizer& other) {
  return (m_delegate && m_delegate->shouldRecognizeSimultaneously(*this, other)) ||
         (other.m_delegate && other.m_delegate->shouldRecognizeSimultaneously(other, *this));
}

void GestureRecognizer::touchBegan(const Touch& touch) {
  ++m_activeTouches;
  m_location = touch.windowLocation;
  // A further touch during Began or Changed still reaches began. An over state ignores it, but the
  // count still rises, which keeps resets waiting.
  if (m_enabled && (m_state == GestureState::Possible || m_state == GestureState::Began || m_state == GestureState::Changed)) {
    began(touch);
  }
}

void GestureRecognizer::touchMoved(const Touch& touch) {
  m_location = touch.windowLocation;
  if (m_enabled && m_state != GestureState::Failed && m_state != GestureState::Ended && m_state != GestureState::Cancelled) {
    moved(touch);
  }
}

// The touch counts as active until after the recogniser's own step, so that a gesture ending
// with it stays ended until the dispatcher has handled the phase (and then resets it).
void GestureRecognizer::touchEnded(const Touch& touch) {
  m_location = touch.windowLocation;
  if (m_enabled && m_state != GestureState::Failed && m_state != GestureState::Ended && m_state != GestureState::Cancelled) {
    ended(touch);
  }
  --m_activeTouches;
}

void GestureRecognizer::touchCancelled(const Touch& touch) {
  // Unlike the other phases there is no enabled check, so cancelled runs even on a disabled
  // recogniser that has not finished.
  if (m_state != GestureState::Failed && m_state != GestureState::Ended && m_state != GestureState::Cancelled) cancelled(touch);
  --m_activeTouches;
}

void TapGestureRecognizer::began(const Touch& touch) {
  // The start point and time of each tap are kept for the movement and duration checks.
  m_start = touch.windowLocation;
  m_startTime = touch.timestamp;
  // A tap that does not come in time for the next one fails the whole gesture.
  platform::RunLoop::main().cancelPreviousPerformRequests(this);
}

void TapGestureRecognizer::moved(const Touch& touch) {
  if (distance(touch.windowLocation, m_start) > kAllowableMovement) setState(GestureState::Failed);
}

void TapGestureRecognizer::ended(const Touch& touch) {
  if (distance(touch.windowLocation, m_start) > kAllowableMovement || touch.timestamp - m_startTime > kMaximumTapDuration) {
    setState(GestureState::Failed);
    return;
  }
  // m_taps counts taps across touches. With 2 required, the first lift arms a failure after the
  // multiple-tap interval. The second touch's began cancels that timer, and its lift reaches 2,
  // which is Ended.
  if (++m_taps >= m_tapsRequired) {
    setState(GestureState::Ended);
    return;
  }
  after(TouchDispatcher::kMultipleTapInterval, [this] { setState(GestureState::Failed); });
}

void SwipeGestureRecognizer::began(const Touch& touch) {
  m_start = touch.windowLocation;
  m_startTime = touch.timestamp;
}

void SwipeGestureRecognizer::moved(const Touch& touch) {
  // A stroke that takes too long fails, even if a later move would have qualified.
  if (touch.timestamp - m_startTime > kMaximumDuration) {
    setState(GestureState::Failed);
    return;
  }
  const double dx = touch.windowLocation.x - m_start.x, dy = touch.windowLocation.y - m_start.y;
  // Straight enough: the stroke's main axis at least twice the other.
  unsigned direction = 0;
  // The main axis must be at least twice the other. For dx 60 and dy 20, 60 ≥ 40 passes, so the
  // stroke counts as right once 60 reaches kMinimumDistance.
  if (std::abs(dx) >= kMinimumDistance && std::abs(dx) >= 2 * std::abs(dy)) direction = dx > 0 ? kSwipeRight : kSwipeLeft;
  if (std::abs(dy) >= kMinimumDistance && std::abs(dy) >= 2 * std::abs(dx)) direction = dy > 0 ? kSwipeDown : kSwipeUp;
  // Not far or straight enough yet, so the gesture stays Possible and waits for more movement.
  if (direction == 0) return;
  // A swipe settles on the move, not on lift. A direction outside m_directions fails the gesture.
  setState(direction & m_directions ? GestureState::Ended : GestureState::Failed);
}

void LongPressGestureRecognizer::began(const Touch& touch) {
  m_start = touch.windowLocation;
  // The timer begins the gesture if the finger is still down after m_duration. Failing earlier
  // cancels the timer, through setState.
  after(m_duration, [this] { setState(GestureState::Began); });
}

void LongPressGestureRecognizer::moved(const Touch& touch) {
  if (state() == GestureState::Possible) {
    if (distance(touch.windowLocation, m_start) > m_allowableMovement) setState(GestureState::Failed);
    return;
  }
  // After Began, each move reports Changed, with no movement limit.
  setState(GestureState::Changed);
}

void LongPressGestureRecognizer::ended(const Touch&) {
  // Lifting before the timer fires fails the gesture. Lifting after it ends the gesture.
  setState(state() == GestureState::Possible ? GestureState::Failed : GestureState::Ended);
}

}  // namespace ui
