// An album of the folder photo library: a folder (or every photo at once) and its still images.
#pragma once

#include <optional>

#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollection.h"
#include "platform/PhotoLibraryFetch.h"

class PhotosCollectionBasedOnPhotosFramework : public PhotosCollection {
 public:
  PhotosCollectionBasedOnPhotosFramework(platform::PhotoLibraryCollection collection,
                                         platform::AssetFetchResult collectionFetch);

  const platform::PhotoLibraryCollection& collection() const { return m_collection; }
  void setCollection(platform::PhotoLibraryCollection collection) { m_collection = std::move(collection); }
  // The album's still images, oldest first.
  const platform::AssetFetchResult& collectionFetch() const { return m_collectionFetch; }
  void setCollectionFetch(platform::AssetFetchResult fetch) { m_collectionFetch = std::move(fetch); }

  std::string persistentID() const override { return m_collection.localIdentifier; }
  // A folder's name as it is; the smart albums' titles in the user's language.
  std::string title() const override;
  std::optional<platform::PhotoLibraryAsset> firstAsset() const { return m_collectionFetch.firstObject(); }
  std::unique_ptr<PhotosElement> objectAtIndex(uint64_t index) const override;

 private:
  platform::PhotoLibraryCollection m_collection;
  platform::AssetFetchResult m_collectionFetch;
};
