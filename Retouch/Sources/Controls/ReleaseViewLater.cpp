// Letting a removed view go on a later pass of the main run loop.
#include "Retouch/Sources/Controls/ReleaseViewLater.h"

#include "platform/RunLoop.h"

void releaseViewLater(std::unique_ptr<ui::View> view) {
  if (!view || !platform::RunLoop::hasMain()) return;
  std::shared_ptr<ui::View> lingering = std::move(view);
  platform::RunLoop::main().performOnMainThread([lingering] {}, false);
}
