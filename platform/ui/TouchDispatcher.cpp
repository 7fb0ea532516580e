// Hit testing new touches, counting taps and delivering each phase.
#include "platform/ui/TouchDispatcher.h"

#include "platform/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"

#include <cmath>

namespace ui {

TouchDispatcher::~TouchDispatcher() {
  // Stops the held timers, whose callbacks capture this dispatcher.
  for (const auto& [identifier, timer] : m_held) timer->invalidate();
}

// Any scroll view up the chain that delays content touches and can scroll holds the touch back,
// however many views lie between.
bool TouchDispatcher::isDelayedContent(const View& view) {
  for (const View* above = view.superview(); above; above = above->superview()) {
    const auto* scroll = dynamic_cast<const ScrollView*>(above);
    if (scroll && scroll->delaysContentTouches() && scroll->isScrollEnabled()) return true;
  }
  return false;
}

// Delivers the began only while the touch is still held, and drops the timer first so the began is
// not delivered twice.
void TouchDispatcher::releaseHeldBegan(int identifier) {
  if (!dropHeld(identifier)) return;
  Touch& touch = *m_touches.at(identifier);
  const TouchPhase phase = touch.phase;
  // The view is shown a began although the touch may have moved since; its real phase is put back
  // afterwards.
  touch.phase = TouchPhase::Began;
  deliverToView(touch);
  touch.phase = phase;
}

bool TouchDispatcher::dropHeld(int identifier) {
  auto held = m_held.find(identifier);
  if (held == m_held.end()) return false;
  held->second->invalidate();
  m_held.erase(held);
  return true;
}

void TouchDispatcher::feedRecognizers(Touch& touch) {
  // Recognisers are gathered before any is called, so only those still alive when the phase
  // arrives are fed.
  std::vector<GestureRecognizer*> live;
  for (const auto& [recognizer, alive] : touch.recognizers) {
    if (!alive.expired()) live.push_back(recognizer);
  }
  for (GestureRecognizer* recognizer : live) {
    switch (touch.phase) {
      case TouchPhase::Began:
        recognizer->touchBegan(touch);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        recognizer->touchMoved(touch);
        break;
      case TouchPhase::Ended:
        recognizer->touchEnded(touch);
        break;
      case TouchPhase::Cancelled:
        recognizer->touchCancelled(touch);
        break;
    }
  }
  // A recogniser may also have recognised on a timer since the last phase (a long press).
  for (GestureRecognizer* winner : live) {
    if (!winner->isRecognized()) continue;
    for (GestureRecognizer* other : live) {
      // Each recogniser that has recognised fails or cancels every other one that cannot recognise
      // alongside it and has not recognised itself.
      if (other != winner && !winner->canRecognizeWith(*other) && !other->isRecognized()) other->failOrCancel();
    }
    if (winner->cancelsTouchesInView() && !touch.takenByGesture) {
      touch.takenByGesture = true;
      // The view gets a cancel for the taken touch unless the phase is already a cancel or the
      // view is gone.
      if (touch.phase != TouchPhase::Cancelled && touch.view && !touch.viewLifetime.expired()) {
        const TouchPhase phase = touch.phase;
        touch.phase = TouchPhase::Cancelled;
        touch.view->touchesCancelled({&touch});
        touch.phase = phase;
      }
    }
  }
}

// Recognisers see each phase before the view does, so one that recognises now can keep the phase
// from the view.
void TouchDispatcher::deliver(Touch& touch) {
  feedRecognizers(touch);
  deliverToView(touch);
  // A gesture that ended with this phase starts afresh for the next touches.
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
    for (const auto& [recognizer, alive] : touch.recognizers) {
      if (!alive.expired()) recognizer->resetIfFinished();
    }
  }
}

void TouchDispatcher::deliverToView(Touch& touch) {
  if (touch.takenByGesture) return;
  deliverToView(TouchSet{&touch});
}

// The touches share one view and one phase.
void TouchDispatcher::deliverToView(const TouchSet& touches) {
  // The first touch stands for the group, so its view must still be alive for any of them to be
  // delivered.
  Touch& first = *touches.front();
  if (!first.view || first.viewLifetime.expired()) return;
  switch (first.phase) {
    case TouchPhase::Began:
      first.view->touchesBegan(touches);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      first.view->touchesMoved(touches);
      break;
    case TouchPhase::Ended:
      first.view->touchesEnded(touches);
      break;
    case TouchPhase::Cancelled:
      first.view->touchesCancelled(touches);
      break;
  }
}

void TouchDispatcher::touchBegan(int identifier, const Point& windowLocation, double time) {
  // A contact whose end never came (a lost release) is cancelled before the finger starts anew.
  if (m_touches.count(identifier)) touchCancelled(identifier, time);

  auto touch = std::make_unique<Touch>();
  touch->identifier = identifier;
  touch->phase = TouchPhase::Began;
  touch->timestamp = time;
  touch->windowLocation = touch->previousWindowLocation = touch->beganWindowLocation = windowLocation;
  const bool nearLastTap = std::hypot(windowLocation.x - m_lastTapLocation.x, windowLocation.y - m_lastTapLocation.y) <=
                           kMultipleTapDistance;
  // The first touch gets 1 because the last tap time starts far in the past. A tap ending at 1.0 s
  // at (100, 100) followed by a contact at 1.2 s at (120, 110), about 22 points away, counts one
  // more than the last tap.
  touch->tapCount = (time - m_lastTapTime <= kMultipleTapInterval && nearLastTap) ? m_lastTapCount + 1 : 1;

  View* view = m_root.hitTest(m_root.convertPointFrom(windowLocation, nullptr));
  if (view && !view->isMultipleTouchEnabled()) {
    for (const auto& [id, other] : m_touches) {
      // A view that takes no multiple touches loses this touch when another touch is already on
      // it; the touch is still kept, with no view and no recognisers, so its phases reach nobody.
      if (other->view == view) view = nullptr;
    }
  }
  if (view) {
    touch->view = view;
    touch->viewLifetime = view->lifetime();
    // Recognisers of the hit view and of all its superviews are recorded once, at the began, each
    // with its lifetime so a destroyed one is skipped later.
    for (View* watcher = view; watcher; watcher = watcher->superview()) {
      for (const auto& recognizer : watcher->gestureRecognizers()) {
        if (recognizer->isEnabled()) touch->recognizers.emplace_back(recognizer.get(), recognizer->lifetime());
      }
    }
  }
  Touch& added = *(m_touches[identifier] = std::move(touch));
  if (added.view && isDelayedContent(*added.view)) {
    // The timer hands the began to the view after the delay, unless the touch ends, is taken over
    // or is cancelled first.
    m_held[identifier] = platform::RunLoop::main().scheduleTimer(
        ScrollView::kContentTouchDelay, false, [this, identifier](platform::Timer&) { releaseHeldBegan(identifier); });
    // While held, only the recognisers see the began.
    feedRecognizers(added);
    return;
  }
  deliver(added);
}

void TouchDispatcher::touchMoved(int identifier, const Point& windowLocation, double time) {
  touchesMoved({{identifier, windowLocation}}, time);
}

void TouchDispatcher::touchesMoved(const std::vector<Move>& moves, double time) {
  std::vector<Touch*> moved;
  for (const Move& move : moves) {
    auto found = m_touches.find(move.identifier);
    if (found != m_touches.end() && advance(*found->second, move.windowLocation, time)) moved.push_back(found->second.get());
  }
  // Recognisers see each touch; a view sees all of its moved touches at once.
  for (Touch* touch : moved) feedRecognizers(*touch);
  // Marks touches already handed on, so each view gets one delivery with all of its moved touches.
  std::vector<bool> delivered(moved.size(), false);
  for (size_t i = 0; i < moved.size(); ++i) {
    if (delivered[i]) continue;
    TouchSet together;
    for (size_t j = i; j < moved.size(); ++j) {
      // Touches taken by a gesture are left out of the view's delivery.
      if (delivered[j] || moved[j]->view != moved[i]->view || moved[j]->takenByGesture) continue;
      delivered[j] = true;
      // Still undecided: the view waits for its began (the timer or the end brings it).
      if (m_held.count(moved[j]->identifier)) continue;
      together.push_back(moved[j]);
    }
    if (!together.empty()) deliverToView(together);
  }
}

bool TouchDispatcher::advance(Touch& touch, const Point& windowLocation, double time) {
  touch.previousWindowLocation = touch.windowLocation;
  touch.windowLocation = windowLocation;
  touch.timestamp = time;
  touch.phase = windowLocation == touch.previousWindowLocation ? TouchPhase::Stationary : TouchPhase::Moved;
  // A finger that did not move produces no delivery at all.
  if (touch.phase != TouchPhase::Moved) return false;
  if (touch.view && !touch.viewLifetime.expired()) {
    for (View* ancestor = touch.view->superview(); ancestor; ancestor = ancestor->superview()) {
      // The nearest ancestor that takes the touch over wins; views above it are not asked.
      if (!ancestor->takesOverTouch(touch)) continue;
      // A view that never had the began gets no cancel either.
      if (!dropHeld(touch.identifier)) {
        touch.phase = TouchPhase::Cancelled;
        // This cancel goes through deliver, so the recognisers see it as well and finished ones
        // reset.
        deliver(touch);
      }
      touch.view = ancestor;
      touch.viewLifetime = ancestor->lifetime();
      touch.phase = TouchPhase::Began;
      deliver(touch);
      // Put back to Moved so the caller delivers this move to the new view.
      touch.phase = TouchPhase::Moved;
      break;
    }
  }
  return true;
}

void TouchDispatcher::touchEnded(int identifier, const Point& windowLocation, double time) {
  finish(identifier, TouchPhase::Ended, windowLocation, time);
}

void TouchDispatcher::touchCancelled(int identifier, double time) {
  auto found = m_touches.find(identifier);
  if (found == m_touches.end()) return;
  finish(identifier, TouchPhase::Cancelled, found->second->windowLocation, time);
}

void TouchDispatcher::cancelAllTouches(double time) {
  while (!m_touches.empty()) touchCancelled(m_touches.begin()->first, time);
}

void TouchDispatcher::finish(int identifier, TouchPhase phase, const Point& windowLocation, double time) {
  auto found = m_touches.find(identifier);
  if (found == m_touches.end()) return;
  // A held touch that ends was a tap: its view has both phases now. A cancelled one never reaches it.
  if (phase == TouchPhase::Ended) releaseHeldBegan(identifier);
  const bool neverShown = dropHeld(identifier);
  // Taken out first: a view may start or cancel touches while it handles this one.
  std::unique_ptr<Touch> touch = std::move(found->second);
  m_touches.erase(found);
  touch->previousWindowLocation = touch->windowLocation;
  touch->windowLocation = windowLocation;
  touch->timestamp = time;
  touch->phase = phase;
  if (phase == TouchPhase::Ended) {
    m_lastTapTime = time;
    m_lastTapLocation = windowLocation;
    // Only an end is recorded as a tap; a cancel leaves the tap count history unchanged.
    m_lastTapCount = touch->tapCount;
  }
  // Without a view the cancel reaches only the recognisers.
  if (neverShown) touch->view = nullptr;
  deliver(*touch);
}

}  // namespace ui
