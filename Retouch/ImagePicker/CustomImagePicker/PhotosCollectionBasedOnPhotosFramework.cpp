// The folder photo library's albums as the gallery shows them.
#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollectionBasedOnPhotosFramework.h"

#include "Retouch/ImagePicker/CustomImagePicker/PhotosElementBasedOnPhotosFramework.h"
#include "platform/Bundle.h"

PhotosCollectionBasedOnPhotosFramework::PhotosCollectionBasedOnPhotosFramework(
    platform::PhotoLibraryCollection collection, platform::AssetFetchResult collectionFetch)
    : m_collection(std::move(collection)), m_collectionFetch(std::move(collectionFetch)) {
  // Only image assets are counted, so an album that also holds videos reports just its photos.
  setPhotosQuantity(m_collectionFetch.countOfAssetsWithMediaType(platform::PhotoMediaType::Image));
}

std::string PhotosCollectionBasedOnPhotosFramework::title() const {
  // A smart album's title is looked up in the main bundle's localized strings; a user folder's
  // title is shown unchanged.
  if (!m_collection.isSmartAlbum()) return m_collection.title;
  return platform::Bundle::mainBundle().localizedString(m_collection.title);
}

std::unique_ptr<PhotosElement> PhotosCollectionBasedOnPhotosFramework::objectAtIndex(uint64_t index) const {
  // The fetch gives no asset for an index past its end, and that becomes null here.
  std::optional<platform::PhotoLibraryAsset> asset = m_collectionFetch.objectAtIndex(size_t(index));
  if (!asset) return nullptr;
  return std::make_unique<PhotosElementBasedOnPhotosFramework>(std::move(*asset));
}
