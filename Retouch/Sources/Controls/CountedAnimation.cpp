// View animations that the editing view waits for while they run.
#include "Retouch/Sources/Controls/CountedAnimation.h"

#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/View.h"

void animateCounted(double duration, double delay, unsigned options, const std::function<void()>& animations,
                    std::function<void(bool finished)> completion) {
  ++g_ui_animation_counter;
  ui::View::animate(duration, delay, options, animations, [completion = std::move(completion)](bool finished) {
    --g_ui_animation_counter;
    if (completion) completion(finished);
  });
}
