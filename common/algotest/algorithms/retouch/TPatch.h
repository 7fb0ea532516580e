// The position of a 7x7 patch of the downscaled image, packed into 32 bits.
#pragma once

#include <cstdint>

namespace image {

// x in the low 16 bits and y in the high 16 bits, both signed; the patch covers x..x+6, y..y+6.
// All bits set (-1) means "no patch", which reads back as the position (-1, -1).
struct TPatch {
  int32_t packed = -1;

  constexpr TPatch() = default;
  constexpr explicit TPatch(int32_t packedValue) : packed(packedValue) {}
  constexpr TPatch(int x, int y)
      : packed(static_cast<int32_t>((static_cast<uint32_t>(y) << 16) | (static_cast<uint32_t>(x) & 0xFFFFu))) {}

  constexpr int x() const { return static_cast<int16_t>(packed & 0xFFFF); }
  constexpr int y() const { return packed >> 16; }
  constexpr bool isNone() const { return packed == -1; }

  friend constexpr bool operator==(TPatch, TPatch) = default;
};

}  // namespace image
