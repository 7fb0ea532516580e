// View animations that the editing view waits for while they run.
#include "Retouch/Sources/Controls/CountedAnimation.h"

#include "Retouch/Sources/Controls/InterfaceAnimationCounter.h"
#include "platform/ui/View.h"

void animateCounted(double duration, double delay, unsigned options, const std::function<void()>& animations,
                    std::function<void(bool finished)> completion) {
  ui::View::animate(duration, delay, options, animations, raiseInterfaceAnimationCounter(std::move(completion)));
}
