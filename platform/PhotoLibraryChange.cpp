// Working out a library change's details by asking the old questions again.
#include "platform/PhotoLibraryChange.h"

namespace platform {

// Asks the same question of the library now. When the album's identifier no longer resolves,
// fetchAgain gives an empty result with the old album, so every asset shows as removed.
std::optional<AssetFetchChangeDetails> PhotoLibraryChange::changeDetailsForFetchResult(const AssetFetchResult& fetch) const {
  AssetFetchResult after = m_library.fetchAgain(fetch);
  AssetFetchChangeDetails details = changeDetailsFromFetchResult(fetch, after);
  // A folder path that differs (a rename) or an identifier that is gone means other files. The
  // diff is kept but marked as not incremental, which also keeps changedNothing false, so a result
  // is returned.
  if (after.collection().folder != fetch.collection().folder ||
      !m_library.collectionWithLocalIdentifier(fetch.collection().localIdentifier)) {
    details.hasIncrementalChanges = false;
  }
  if (details.changedNothing()) return std::nullopt;
  return details;
}

std::optional<CollectionFetchChangeDetails> PhotoLibraryChange::changeDetailsForFetchResult(
    const CollectionFetchResult& fetch) const {
  CollectionFetchChangeDetails details = changeDetailsFromFetchResult(fetch, m_library.fetchAgain(fetch));
  if (details.changedNothing()) return std::nullopt;
  return details;
}

std::optional<CollectionChangeDetails> PhotoLibraryChange::changeDetailsForObject(const PhotoLibraryCollection& collection) const {
  std::optional<PhotoLibraryCollection> now = m_library.collectionWithLocalIdentifier(collection.localIdentifier);
  // Collections compare by value, so a new title or folder is reported. A missing album gives
  // details with no object after, which reads as deleted.
  if (now && *now == collection) return std::nullopt;
  return CollectionChangeDetails{collection, std::move(now)};
}

}  // namespace platform
