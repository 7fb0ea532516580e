// Turning fetched library collections into the albums the gallery lists.
#include "Retouch/ImagePicker/CustomImagePicker/PhotosCollectionsBuilder.h"

void PhotosCollectionsBuilder::createPhotosCollectionUsingDescriptor(
    CollectionDescriptorBasedOnPhotosFramework& descriptor) const {
  // Three steps: fetch every collection of the descriptor's type and subtype, keep those with
  // still images, then fetch the kept ones again by identifier, so that the stored fetch lists
  // only those albums.
  const platform::CollectionFetchResult kinds =
      m_library.fetchAssetCollections(descriptor.collectionType(), descriptor.collectionSubtype());
  std::optional<std::vector<std::string>> identifiers = createPHAssetCollectionsIDsUsingFetch(kinds);
  // With no collection holding still images, this returns before touching the descriptor, so its
  // earlier content and fetch stay.
  if (!identifiers) return;
  platform::CollectionFetchResult fetch = m_library.fetchAssetCollectionsWithLocalIdentifiers(*identifiers);
  // The content comes from the same fetch that is then stored, so the albums' order matches the
  // fetch. It can be empty if the collections lost their still images between the two fetches.
  descriptor.setCollectionContent(createPhotosCollectionsUsingFetch(fetch));
  descriptor.setFetch(std::move(fetch));
}

std::optional<std::vector<std::string>> PhotosCollectionsBuilder::createPHAssetCollectionsIDsUsingFetch(
    const platform::CollectionFetchResult& fetch) const {
  std::vector<std::string> identifiers;
  for (const platform::PhotoLibraryCollection& collection : fetch.objects()) {
    // Each collection is fetched for still images here and once more when its album is built.
    if (fetchStillImages(collection).count() > 0) identifiers.push_back(collection.localIdentifier);
  }
  // An empty list becomes none, so the caller stops with a single check.
  if (identifiers.empty()) return std::nullopt;
  return identifiers;
}

std::optional<CollectionDescriptor::Content> PhotosCollectionsBuilder::createPhotosCollectionsUsingFetch(
    const platform::CollectionFetchResult& fetch) const {
  CollectionDescriptor::Content albums;
  for (const platform::PhotoLibraryCollection& collection : fetch.objects()) {
    if (std::shared_ptr<PhotosCollectionBasedOnPhotosFramework> album = createPhotosCollectionUsingPHAssetCollection(collection))
      albums.push_back(std::move(album));
  }
  // As above: no album with still images gives none rather than an empty list.
  if (albums.empty()) return std::nullopt;
  return albums;
}

std::shared_ptr<PhotosCollectionBasedOnPhotosFramework> PhotosCollectionsBuilder::createPhotosCollectionUsingPHAssetCollection(
    const platform::PhotoLibraryCollection& collection) const {
  platform::AssetFetchResult stills = fetchStillImages(collection);
  // A collection whose still images have gone since it was listed gives null and is skipped by
  // createPhotosCollectionsUsingFetch.
  if (stills.count() == 0) return nullptr;
  return std::make_shared<PhotosCollectionBasedOnPhotosFramework>(collection, std::move(stills));
}
