// The thumbnail loaders' common size rule.
#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerThumbnailLoader.h"

#include "platform/ui/Screen.h"

// A 100×80 point frame at scale 2 gives 200×160 pixels.
ui::Size CustomImagePickerThumbnailLoader::targetSize() const {
  if (!m_delegate) return {};
  const ui::Size points = m_delegate->getViewFrame().size;
  const double scale = ui::Screen::mainScreen().scale();
  return {points.width * scale, points.height * scale};
}
