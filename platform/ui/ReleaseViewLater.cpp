// Letting a removed view go on a later pass of the main run loop.
#include "platform/ui/ReleaseViewLater.h"

#include "platform/RunLoop.h"

namespace ui {

void releaseViewLater(std::unique_ptr<View> view) {
  if (!view || !platform::RunLoop::hasMain()) return;
  std::shared_ptr<View> lingering = std::move(view);
  platform::RunLoop::main().performOnMainThread([lingering] {}, false);
}

}  // namespace ui
