// A point of an image in whole pixels.
#pragma once

#include <cstdint>

namespace algotest {

// A pixel position, x then y; what the user taps and what the wire search starts from.
struct ImagePoint {
  int32_t x = 0;
  int32_t y = 0;

  friend bool operator==(const ImagePoint&, const ImagePoint&) = default;
};

}  // namespace algotest
