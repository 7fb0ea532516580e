// Letting a removed view go once the event that removed it has been delivered.
#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {

// Destroys the view on a later pass of the main run loop (at once without one): a tap that removes
// a dimming view is still being delivered to that view's recogniser.
void releaseViewLater(std::unique_ptr<View> view);

}  // namespace ui
