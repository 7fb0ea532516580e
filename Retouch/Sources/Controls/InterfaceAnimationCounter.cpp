// The one raise of the interface animation count that an animation holds.
#include "Retouch/Sources/Controls/InterfaceAnimationCounter.h"

#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"

#include <memory>

namespace {

// Holds one raise of g_ui_animation_counter from construction until lower or destruction,
// whichever comes first.
class InterfaceAnimationRaise {
 public:
  InterfaceAnimationRaise() { ++g_ui_animation_counter; }
  ~InterfaceAnimationRaise() { lower(); }
  InterfaceAnimationRaise(const InterfaceAnimationRaise&) = delete;
  InterfaceAnimationRaise& operator=(const InterfaceAnimationRaise&) = delete;

  // Later calls do nothing, so the destructor never lowers the count a second time.
  void lower() {
    if (m_lowered) return;
    m_lowered = true;
    --g_ui_animation_counter;
  }

 private:
  bool m_lowered = false;
};

}  // namespace

std::function<void(bool finished)> raiseInterfaceAnimationCounter() { return raiseInterfaceAnimationCounter({}); }

std::function<void(bool finished)> raiseInterfaceAnimationCounter(std::function<void(bool finished)> then) {
  // std::function copies its callable, so the raise sits in a shared_ptr: every copy shares it and
  // the count drops once.
  auto raise = std::make_shared<InterfaceAnimationRaise>();
  return [raise, then = std::move(then)](bool finished) {
    // Lowered before then runs, so then already sees the reduced count.
    raise->lower();
    if (then) then(finished);
  };
}
