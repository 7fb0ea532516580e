// What a photo of an album's grid or pages tells its screen when it is tapped.
#pragma once

#include <memory>

#include "Retouch/ImagePicker/CustomImagePicker/PhotosElement.h"

class PhotoViewDelegate {
 public:
  virtual ~PhotoViewDelegate() = default;
  // The photo the user picked; the gallery keeps it while it is being opened.
  virtual void selectElement(std::shared_ptr<PhotosElement> element) = 0;
};
