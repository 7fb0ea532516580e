// Conversions between premultiplied RGBA bytes and cairo's native-endian premultiplied ARGB words.
#pragma once

#include <cstdint>
#include <cstring>

namespace platform {

inline void rgbaRowToCairo(const uint8_t* rgba, uint32_t* cairo, int width) {
  for (int x = 0; x < width; ++x, rgba += 4) {
    cairo[x] = (uint32_t{rgba[3]} << 24) | (uint32_t{rgba[0]} << 16) | (uint32_t{rgba[1]} << 8) | rgba[2];
  }
}

inline void cairoRowToRGBA(const uint32_t* cairo, uint8_t* rgba, int width) {
  for (int x = 0; x < width; ++x, rgba += 4) {
    const uint32_t pixel = cairo[x];
    rgba[0] = static_cast<uint8_t>(pixel >> 16);
    rgba[1] = static_cast<uint8_t>(pixel >> 8);
    rgba[2] = static_cast<uint8_t>(pixel);
    rgba[3] = static_cast<uint8_t>(pixel >> 24);
  }
}

// Straight (not premultiplied) RGBA to cairo words.
inline void straightRGBARowToCairo(const uint8_t* rgba, uint32_t* cairo, int width) {
  for (int x = 0; x < width; ++x, rgba += 4) {
    const uint32_t alpha = rgba[3];
    auto mix = [alpha](uint32_t value) { return (value * alpha + 127) / 255; };
    cairo[x] = (alpha << 24) | (mix(rgba[0]) << 16) | (mix(rgba[1]) << 8) | mix(rgba[2]);
  }
}

// Opaque grey (one byte a pixel) or RGB (three) to cairo words.
inline void greyRowToCairo(const uint8_t* grey, uint32_t* cairo, int width) {
  for (int x = 0; x < width; ++x) cairo[x] = 0xff000000u | (uint32_t{grey[x]} * 0x010101u);
}

inline void rgbRowToCairo(const uint8_t* rgb, uint32_t* cairo, int width) {
  for (int x = 0; x < width; ++x, rgb += 3) {
    cairo[x] = 0xff000000u | (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
  }
}

}  // namespace platform
