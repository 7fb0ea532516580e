// What an album tile tells the screen it sits on when it is tapped.
#pragma once

#include <memory>

#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollection.h"

class CollectionViewDelegate {
 public:
  virtual ~CollectionViewDelegate() = default;
  // The album the user chose; the first choice is kept until the album list shows again.
  virtual void setSelectedCollection(std::shared_ptr<PhotosCollection> collection) = 0;
  // Opens the chosen album, once the tile's flip has started.
  virtual void showSelectedCollection() = 0;
};
