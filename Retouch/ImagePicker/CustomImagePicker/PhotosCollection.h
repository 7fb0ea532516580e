// One album of the gallery: its title, identifier, number of photos and the photos themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Retouch/ImagePicker/CustomImagePicker/PhotosElement.h"

// The base of the gallery's albums. Albums are shared: a section's list, the open album and a
// change being applied may hold the same one.
class PhotosCollection {
 public:
  PhotosCollection() = default;
  virtual ~PhotosCollection() = default;
  PhotosCollection(const PhotosCollection&) = delete;
  PhotosCollection& operator=(const PhotosCollection&) = delete;

  // The number of still images the album shows.
  uint64_t photosQuantity() const { return m_photosQuantity; }
  void setPhotosQuantity(uint64_t quantity) { m_photosQuantity = quantity; }

  // Empty in the base.
  virtual std::string persistentID() const { return {}; }
  virtual std::string title() const { return {}; }
  // A new element for the photo at the index, owned by the caller; null in the base and past the end.
  virtual std::unique_ptr<PhotosElement> objectAtIndex(uint64_t /*index*/) const { return nullptr; }

 private:
  uint64_t m_photosQuantity = 0;
};
