// A colour offset applied to the pixels of a copied patch.
#pragma once

#include <cstdint>

namespace image {

// Four signed bytes: red, green and blue offsets, then a fourth byte that is carried along but
// never applied.
struct DColor {
  int8_t c[4] = {0, 0, 0, 0};

  friend constexpr bool operator==(const DColor&, const DColor&) = default;
};

}  // namespace image
