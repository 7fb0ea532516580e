// One change of the folder photo library, answering what it did to the fetches and albums asked about.
#pragma once

#include <optional>

#include "platform/PhotoLibraryChangeDetails.h"
#include "platform/PhotoLibraryFetch.h"

namespace platform {

// Compares a fetch made before the change with the same question asked of the library now. Holds
// no state that changes, so it may be read on any thread.
class PhotoLibraryChange {
 public:
  explicit PhotoLibraryChange(PhotoLibraryFetch library) : m_library(std::move(library)) {}

  // None when the fetch's answer is the same now. An album whose folder was renamed, removed or
  // replaced has no incremental changes: its photos are other files now.
  std::optional<AssetFetchChangeDetails> changeDetailsForFetchResult(const AssetFetchResult& fetch) const;
  std::optional<CollectionFetchChangeDetails> changeDetailsForFetchResult(const CollectionFetchResult& fetch) const;
  // None when the album is as it was; otherwise its new title and folder, or that it is gone.
  std::optional<CollectionChangeDetails> changeDetailsForObject(const PhotoLibraryCollection& collection) const;

 private:
  PhotoLibraryFetch m_library;
};

}  // namespace platform
