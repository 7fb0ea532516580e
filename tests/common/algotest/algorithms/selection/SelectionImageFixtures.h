// Small RGBA selection images built by the selection tests.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "algotest/algorithms/selection/CImage.h"

namespace image::testing {

// An image whose pixel (x, y) is colour(x, y) = {r, g, b, a}.
inline std::unique_ptr<CImage> makeImage(int width, int height,
                                         const std::function<std::array<unsigned char, 4>(int, int)>& colour) {
  auto result = std::make_unique<CImage>(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::array<unsigned char, 4> c = colour(x, y);
      std::copy(c.begin(), c.end(), result->pixel(x, y));
    }
  }
  return result;
}

// Grey pixels, selected (alpha 128) where selected(x, y) holds, else unselected (alpha 255).
inline std::unique_ptr<CImage> makeSelection(int width, int height, const std::function<bool(int, int)>& selected) {
  return makeImage(width, height, [&](int x, int y) -> std::array<unsigned char, 4> {
    return {100, 100, 100, static_cast<unsigned char>(selected(x, y) ? CImage::kSelectedAlpha : CImage::kUnselectedAlpha)};
  });
}

}  // namespace image::testing
