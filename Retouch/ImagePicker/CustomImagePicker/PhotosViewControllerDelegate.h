// What an album's grid or pages need of the gallery's navigation: the picked photo, the preview
// mode, the way back, and the place in the album that outlives the screen.
#pragma once

#include <cstdint>

#include "Retouch/ImagePicker/CustomImagePicker/PhotoViewDelegate.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosViewControllerToolBarDelegate.h"
#include "Retouch/Sources/Controls/NavigationBar.h"

class PhotosViewControllerDelegate : public PhotoViewDelegate,
                                     public PhotosViewControllerToolBarDelegate,
                                     public NavigationBarDelegate {
 public:
  // The photo at the top-left corner of what the album screen shows; every bit set for none yet.
  // Kept by the navigation, so that a mode switch or a new screen of the same album keeps the place.
  virtual uint64_t activeAssetIndex() const = 0;
  virtual void setActiveAssetIndex(uint64_t index) = 0;
};
