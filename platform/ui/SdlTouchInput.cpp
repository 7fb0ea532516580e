// Mapping SDL's pointer and finger events onto touch identifiers and phases.
#include "platform/ui/SdlTouchInput.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchDispatcher.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// Touch identifiers of the made-up fingers; a touch screen's fingers count from 100.
constexpr int kMouseFinger = 0;
// Ids distinct from the mouse finger, from each other and from touch-screen fingers, which count
// from 100.
constexpr int kPanFingers[2] = {1, 2};
constexpr int kPinchFingers[2] = {3, 4};

}  // namespace

bool SdlTouchInput::handle(const SDL_Event& event, const Size& windowPoints, double time) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL's mouse events made from a touch screen are skipped, since the finger events carry
      // that touch already.
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;
      m_pointer = {double(event.button.x), double(event.button.y)};
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // Comparing with the held state drops a repeated press or a release with no press, so the
      // dispatcher sees each begin matched by one end.
      if (event.button.button == SDL_BUTTON_LEFT && down != m_leftDown) {
        m_leftDown = down;
        down ? m_dispatcher.touchBegan(kMouseFinger, m_pointer, time) : m_dispatcher.touchEnded(kMouseFinger, m_pointer, time);
      } else if (event.button.button == SDL_BUTTON_RIGHT && down != m_rightDown) {
        m_rightDown = down;
        if (down) {
          // The pair starts centred on the pointer; on release pan first catches it up to the
          // pointer, so the fingers end where the drag ended.
          m_panOrigin = m_panAt = m_pointer;
        } else {
          pan(time);
        }
        for (int i = 0; i < 2; ++i) {
          down ? m_dispatcher.touchBegan(kPanFingers[i], panFinger(i), time) : m_dispatcher.touchEnded(kPanFingers[i], panFinger(i), time);
        }
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      m_pointer = {double(event.motion.x), double(event.motion.y)};
      if (m_leftDown) m_dispatcher.touchMoved(kMouseFinger, m_pointer, time);
      if (m_rightDown) pan(time);
      return true;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0) return true;
      // Negated for a flipped wheel, so positive steps always mean away from the person, as
      // scrollByWheel expects.
      const int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      // The pinch factor is kPinchStep to the power of the steps: 2 steps spread by 1.21, -1 step
      // closes to about 0.91.
      if (!scrollUnderPointer(steps)) pinch(m_pointer, std::pow(kPinchStep, steps), time);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Point location{event.tfinger.x * windowPoints.width, event.tfinger.y * windowPoints.height};
      const int64_t key = event.tfinger.fingerId;
      if (event.type == SDL_FINGERDOWN) {
        // Each new SDL finger gets the next identifier, kept until its finger goes up.
        const int identifier = m_fingerIdentifiers[key] = m_nextFingerIdentifier++;
        m_dispatcher.touchBegan(identifier, location, time);
        return true;
      }
      auto found = m_fingerIdentifiers.find(key);
      // Motion or a lift of a finger never seen going down is dropped.
      if (found == m_fingerIdentifiers.end()) return true;
      if (event.type == SDL_FINGERMOTION) {
        m_dispatcher.touchMoved(found->second, location, time);
      } else {
        m_dispatcher.touchEnded(found->second, location, time);
        m_fingerIdentifiers.erase(found);
      }
      return true;
    }
    default:
      return false;
  }
}

bool SdlTouchInput::scrollUnderPointer(int steps) {
  View& root = m_dispatcher.root();
  bool overScrollView = false;
  // Walking from the deepest view hit up through its superviews, the innermost scroll view tries
  // first, and an outer one takes the steps when the inner one cannot scroll.
  for (View* view = root.hitTest(root.convertPointFrom(m_pointer, nullptr)); view != nullptr; view = view->superview()) {
    auto* scrollView = dynamic_cast<ScrollView*>(view);
    if (scrollView == nullptr) continue;
    if (scrollView->scrollByWheel(steps)) return true;
    overScrollView = true;
  }
  // True even when no scroll view took the steps, so a wheel over a scroll view that cannot scroll
  // does nothing instead of pinching.
  return overScrollView;
}

Point SdlTouchInput::panFinger(int index) const {
  return {m_panAt.x + (index ? kTwoFingerHalfSpacing : -kTwoFingerHalfSpacing), m_panAt.y};
}

void SdlTouchInput::pan(double time) {
  // In steps of kPanStep along each axis, from where the pair is to the even offset nearest the pointer.
  auto stepsTo = [](double from, double origin, double pointer) {
    // Offsets are rounded to multiples of kPanStep from the origin: with origin 0, the pair at 4
    // and the pointer at 9, lround(4.5) = 5 less lround(2) = 2 gives 3 steps, ending at 10.
    return static_cast<long>(std::lround((pointer - origin) / kPanStep)) - static_cast<long>(std::lround((from - origin) / kPanStep));
  };
  const long across = stepsTo(m_panAt.x, m_panOrigin.x, m_pointer.x);
  const long down = stepsTo(m_panAt.y, m_panOrigin.y, m_pointer.y);
  // The longer axis sets the number of steps and the shorter is spread over them: 3 across and 1
  // down moves down at step 2 only, since lround gives 0, 1, 1.
  const long steps = std::max(std::labs(across), std::labs(down));
  const Point start = m_panAt;
  for (long step = 1; step <= steps; ++step) {
    m_panAt = {start.x + kPanStep * std::lround(double(across) * step / steps),
               start.y + kPanStep * std::lround(double(down) * step / steps)};
    // Both fingers go in one touchesMoved, so no event shows them with a changed spacing.
    m_dispatcher.touchesMoved({{kPanFingers[0], panFinger(0)}, {kPanFingers[1], panFinger(1)}}, time);
  }
}

void SdlTouchInput::pinch(const Point& centre, double factor, double time) {
  const double half = kTwoFingerHalfSpacing;
  // The pinch begins, moves and ends both fingers within this one call, all at the same time.
  for (int i = 0; i < 2; ++i) m_dispatcher.touchBegan(kPinchFingers[i], {centre.x + (i ? half : -half), centre.y}, time);
  for (int i = 0; i < 2; ++i) {
    m_dispatcher.touchMoved(kPinchFingers[i], {centre.x + (i ? half : -half) * factor, centre.y}, time);
  }
  for (int i = 0; i < 2; ++i) {
    m_dispatcher.touchEnded(kPinchFingers[i], {centre.x + (i ? half : -half) * factor, centre.y}, time);
  }
}

}  // namespace ui
