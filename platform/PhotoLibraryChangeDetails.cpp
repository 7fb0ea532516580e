// Matching two fetches' objects by identifier into removals, insertions, changes and moves.
#include "platform/PhotoLibraryChangeDetails.h"

#include <algorithm>
#include <map>
#include <string>

namespace platform {
namespace {

struct IndexChanges {
  std::vector<size_t> removed;
  std::vector<size_t> inserted;
  std::vector<size_t> changed;
  std::vector<std::pair<size_t, size_t>> moves;
};

template <class Object, class Changed>
IndexChanges diffByIdentifier(const std::vector<Object>& before, const std::vector<Object>& after, Changed changed) {
  std::map<std::string, size_t> afterIndex;
  for (size_t i = 0; i < after.size(); ++i) afterIndex.emplace(after[i].localIdentifier, i);
  std::map<std::string, size_t> beforeIndex;
  for (size_t i = 0; i < before.size(); ++i) beforeIndex.emplace(before[i].localIdentifier, i);

  IndexChanges changes;
  // The kept objects in their old order: what is left once the removals are applied.
  std::vector<size_t> keptInOldOrder;
  for (size_t i = 0; i < before.size(); ++i) {
    auto found = afterIndex.find(before[i].localIdentifier);
    if (found == afterIndex.end()) {
      changes.removed.push_back(i);
    } else {
      keptInOldOrder.push_back(found->second);
      if (changed(before[i], after[found->second])) changes.changed.push_back(found->second);
    }
  }
  // After the insertions every new object sits at its final index and the kept ones fill the
  // other places in their old order; each kept object not at its final place then moves there.
  std::vector<bool> isInserted(after.size(), false);
  for (size_t i = 0; i < after.size(); ++i) {
    if (!beforeIndex.count(after[i].localIdentifier)) {
      changes.inserted.push_back(i);
      isInserted[i] = true;
    }
  }
  size_t kept = 0;
  for (size_t place = 0; place < after.size(); ++place) {
    if (isInserted[place]) continue;
    const size_t finalIndex = keptInOldOrder[kept++];
    if (finalIndex != place) changes.moves.push_back({place, finalIndex});
  }
  std::sort(changes.changed.begin(), changes.changed.end());
  return changes;
}

template <class Fetch>
FetchResultChangeDetails<Fetch> makeDetails(const Fetch& before, const Fetch& after, IndexChanges changes) {
  FetchResultChangeDetails<Fetch> details;
  details.fetchResultBeforeChanges = before;
  details.fetchResultAfterChanges = after;
  details.removedIndexes = std::move(changes.removed);
  details.insertedIndexes = std::move(changes.inserted);
  details.changedIndexes = std::move(changes.changed);
  details.moves = std::move(changes.moves);
  return details;
}

}  // namespace

AssetFetchChangeDetails changeDetailsFromFetchResult(const AssetFetchResult& before, const AssetFetchResult& after,
                                                     bool detectChanges) {
  // A photo changes when it is written again: same path, newer date.
  auto changed = [detectChanges](const PhotoLibraryAsset& a, const PhotoLibraryAsset& b) {
    return detectChanges && b.modificationDate > a.modificationDate;
  };
  return makeDetails(before, after, diffByIdentifier(before.objects(), after.objects(), changed));
}

CollectionFetchChangeDetails changeDetailsFromFetchResult(const CollectionFetchResult& before,
                                                          const CollectionFetchResult& after, bool detectChanges) {
  auto changed = [detectChanges](const PhotoLibraryCollection& a, const PhotoLibraryCollection& b) {
    return detectChanges && !(a == b);
  };
  return makeDetails(before, after, diffByIdentifier(before.objects(), after.objects(), changed));
}

}  // namespace platform
