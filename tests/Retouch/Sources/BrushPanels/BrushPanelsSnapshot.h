// A picture of a view at a chosen scale, whatever the process's screen, for the reference images.
#pragma once

#include "platform/PlatformImage.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewSnapshot.h"

#include <memory>

namespace brushpanelstest {

// Null for an empty view.
inline std::shared_ptr<const platform::PlatformImage> snapshotAtScale(ui::View& view, double scale) {
  const std::unique_ptr<ui::ImageContext> context = ui::ImageContext::create(view.bounds().size, scale);
  if (!context) return nullptr;
  view.layoutIfNeeded();
  ui::renderLayerInContext(view.layer(), context->cairo(), scale);
  return context->image()->picture();
}

}  // namespace brushpanelstest
