// The largest image the engine handles, checked before a size read from outside data is allocated.
#pragma once

#include <cstdint>

namespace algotest {

// The editor keeps an image in at most 512 tiles of 512 x 512 pixels overlapping by one pixel, so
// no side exceeds one row of such tiles and no image holds more pixels than all of them.
constexpr int64_t KMaxImageSide = 512 * 511 + 1;
constexpr int64_t KMaxImagePixels = int64_t{512} * 512 * 512;

// Whether a width x height image fits the largest image; sizes below 1 do not.
constexpr bool fitsLargestImage(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= KMaxImageSide && height <= KMaxImageSide &&
         width * height <= KMaxImagePixels;
}

}  // namespace algotest
