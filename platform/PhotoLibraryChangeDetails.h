// What changed between two fetches of one question, and what became of one album.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/PhotoLibraryFetch.h"

namespace platform {

// The difference between the objects of a fetch before and after a change, matched by identifier.
// Applied in this order it turns the old list into the new one: remove removedIndexes (indexes of
// the old list), insert insertedIndexes (indexes of the new list), then move every (from, to) of
// moves (indexes after the insertions → indexes of the new list). changedIndexes (of the new list)
// name objects kept whose content changed. Without incremental changes only the fetch after the
// change is worth reading.
template <class Fetch>
struct FetchResultChangeDetails {
  Fetch fetchResultBeforeChanges;
  Fetch fetchResultAfterChanges;
  bool hasIncrementalChanges = true;
  std::vector<size_t> removedIndexes;
  std::vector<size_t> insertedIndexes;
  std::vector<size_t> changedIndexes;
  std::vector<std::pair<size_t, size_t>> moves;

  bool hasMoves() const { return !moves.empty(); }
  bool changedNothing() const {
    return hasIncrementalChanges && removedIndexes.empty() && insertedIndexes.empty() && changedIndexes.empty() &&
           moves.empty();
  }
};

using AssetFetchChangeDetails = FetchResultChangeDetails<AssetFetchResult>;
using CollectionFetchChangeDetails = FetchResultChangeDetails<CollectionFetchResult>;

// What became of one album: renamed (objectAfterChanges with the new title and folder) or gone.
struct CollectionChangeDetails {
  PhotoLibraryCollection objectBeforeChanges;
  std::optional<PhotoLibraryCollection> objectAfterChanges;
  bool objectWasDeleted() const { return !objectAfterChanges; }
};

// Changed objects: same identifier, other content (an asset with a newer date, an album renamed).
// detectChanges false leaves changedIndexes empty.
AssetFetchChangeDetails changeDetailsFromFetchResult(const AssetFetchResult& before, const AssetFetchResult& after,
                                                     bool detectChanges = true);
CollectionFetchChangeDetails changeDetailsFromFetchResult(const CollectionFetchResult& before,
                                                          const CollectionFetchResult& after, bool detectChanges = true);

}  // namespace platform
