// How the remembered place in an open album follows photos removed and inserted around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The place is the index of the photo at the top-left corner of the album screen. Removed indexes
// are of the album before the change, inserted ones of the album after it, both ascending.
struct PhotosViewControllerPlace {
  // A place that names a photo of an album of that many: past the end becomes the last photo (so
  // "none yet", every bit set, too); an empty album has only 0.
  static uint64_t clamped(uint64_t place, uint64_t count);
  // Removed photos before the place move it back by their number; removing the photo at the place
  // moves it to the photo before the removed run, or to the first photo when the run starts there.
  static uint64_t afterRemovals(uint64_t place, const std::vector<size_t>& removedIndexes);
  // Photos inserted at or before the place move it on by their number.
  static uint64_t afterInsertions(uint64_t place, const std::vector<size_t>& insertedIndexes);
};
