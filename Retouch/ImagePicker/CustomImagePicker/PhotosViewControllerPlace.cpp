// Moving the remembered place of an open album across removals and insertions.
#include "Retouch/ImagePicker/CustomImagePicker/PhotosViewControllerPlace.h"

#include <algorithm>

namespace {

struct PhotosPlaceRun {
  uint64_t location;
  uint64_t length;
};

// Ascending indexes as runs of consecutive ones.
std::vector<PhotosPlaceRun> photosPlaceRuns(const std::vector<size_t>& indexes) {
  std::vector<PhotosPlaceRun> runs;
  for (size_t index : indexes) {
    if (!runs.empty() && runs.back().location + runs.back().length == index) ++runs.back().length;
    else runs.push_back({index, 1});
  }
  return runs;
}

}  // namespace

uint64_t PhotosViewControllerPlace::clamped(uint64_t place, uint64_t count) {
  return count == 0 ? 0 : std::min(place, count - 1);
}

uint64_t PhotosViewControllerPlace::afterRemovals(uint64_t place, const std::vector<size_t>& removedIndexes) {
  uint64_t removedBefore = 0;
  for (const PhotosPlaceRun& run : photosPlaceRuns(removedIndexes)) {
    if (place >= run.location && place < run.location + run.length) {
      // A run from the first photo has no photo before it: the place stays on the first.
      place = run.location > 0 ? run.location - 1 : 0;
    } else if (run.location + run.length - 1 < place) {
      removedBefore += run.length;
    }
  }
  return place - removedBefore;
}

uint64_t PhotosViewControllerPlace::afterInsertions(uint64_t place, const std::vector<size_t>& insertedIndexes) {
  for (const PhotosPlaceRun& run : photosPlaceRuns(insertedIndexes)) {
    if (run.location <= place) place += run.length;
  }
  return place;
}
