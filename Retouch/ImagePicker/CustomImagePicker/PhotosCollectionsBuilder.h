// Building the album list's sections from the folder photo library.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Retouch/ImagePicker/CustomImagePicker/CollectionDescriptorBasedOnPhotosFramework.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollectionBasedOnPhotosFramework.h"
#include "platform/PhotoLibraryFetch.h"

// Only albums holding at least one still image are listed, and only still images are counted.
class PhotosCollectionsBuilder {
 public:
  explicit PhotosCollectionsBuilder(const platform::PhotoLibraryFetch& library) : m_library(library) {}

  // Fills the descriptor with the albums of its kind that hold still images, with the fetch that
  // lists them; a kind without such albums leaves the descriptor as it was.
  void createPhotosCollectionUsingDescriptor(CollectionDescriptorBasedOnPhotosFramework& descriptor) const;
  // The identifiers of the fetched collections that hold still images, in fetch order; none when
  // no collection does.
  std::optional<std::vector<std::string>> createPHAssetCollectionsIDsUsingFetch(
      const platform::CollectionFetchResult& fetch) const;
  // An album for every fetched collection that holds still images, in fetch order; none when no
  // collection does.
  std::optional<CollectionDescriptor::Content> createPhotosCollectionsUsingFetch(
      const platform::CollectionFetchResult& fetch) const;
  // The collection's album; null when it holds no still image.
  std::shared_ptr<PhotosCollectionBasedOnPhotosFramework> createPhotosCollectionUsingPHAssetCollection(
      const platform::PhotoLibraryCollection& collection) const;
  // The still images of the collection: every asset fetch of the gallery asks for these alone.
  platform::AssetFetchResult fetchStillImages(const platform::PhotoLibraryCollection& collection) const {
    return m_library.fetchAssetsInCollection(collection, platform::PhotoMediaType::Image);
  }

 private:
  const platform::PhotoLibraryFetch& m_library;
};
