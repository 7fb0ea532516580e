// What the album screen asks of the controller that owns the gallery's albums and navigation.
#pragma once

#include <cstdint>
#include <memory>

#include "Retouch/ImagePicker/CustomImagePicker/CollectionViewDelegate.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollection.h"
#include "Retouch/Sources/Controls/NavigationBar.h"

class CollectionsViewControllerDelegate : public CollectionViewDelegate, public NavigationBarDelegate {
 public:
  // Builds the albums once the album screen has loaded.
  virtual void createCollections() = 0;
  virtual bool isCollectionSelected() const = 0;
  virtual uint64_t numberOfSections() const = 0;
  virtual uint64_t itemsInSection(uint64_t section) const = 0;
  virtual std::shared_ptr<PhotosCollection> collectionAtIndex(uint64_t index, uint64_t section) const = 0;
};
