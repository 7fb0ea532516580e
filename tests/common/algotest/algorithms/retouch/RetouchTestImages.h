// Synthetic RGBA images for the removal tests: flat, gradient, periodic texture, noise.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>

#include "algotest/algotest/PlainImage.h"
#include "algotest/sysutils/Random.h"
#include "algotest/sysutils/ref_ptr.h"

namespace retouch_test {

using Image = algotest::PlainImage<unsigned char>;
using ImagePtr = ref_ptr<Image>;
struct Rgba {
  int r, g, b, a;
};

inline unsigned char* pixelAt(Image& image, int x, int y) { return image.getRowPointer(y) + 4 * x; }

inline ImagePtr makeImage(int width, int height, const std::function<Rgba(int, int)>& colorAt) {
  ImagePtr image(new Image(width, height, 4));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba c = colorAt(x, y);
      unsigned char* p = pixelAt(*image, x, y);
      p[0] = static_cast<unsigned char>(c.r);
      p[1] = static_cast<unsigned char>(c.g);
      p[2] = static_cast<unsigned char>(c.b);
      p[3] = static_cast<unsigned char>(c.a);
    }
  }
  return image;
}

inline ImagePtr flatImage(int width, int height, Rgba color) {
  return makeImage(width, height, [color](int, int) { return color; });
}

// A smooth diagonal ramp: neighbouring pixels differ by at most one level per channel.
inline ImagePtr gradientImage(int width, int height) {
  return makeImage(width, height, [width, height](int x, int y) {
    return Rgba{40 + 160 * x / width, 60 + 120 * y / height, 200 - 100 * (x + y) / (width + height), 255};
  });
}

// Stripes and dots repeating every `period` pixels in both directions.
inline ImagePtr periodicImage(int width, int height, int period) {
  return makeImage(width, height, [period](int x, int y) {
    const double phase = 2 * M_PI * x / period;
    const int stripe = static_cast<int>(120 + 90 * std::sin(phase));
    const bool dot = (x % period) < period / 3 && (y % period) < period / 3;
    return Rgba{stripe, dot ? 220 : 80, 255 - stripe, 255};
  });
}

// Independent random colours, seeded for reproducibility.
inline ImagePtr noiseImage(int width, int height, uint64_t seed) {
  sysutils::seedRandom(seed);
  return makeImage(width, height, [](int, int) {
    return Rgba{sysutils::random() % 256, sysutils::random() % 256, sysutils::random() % 256, 255};
  });
}

// Sets the alpha of the pixels inside the box (ends excluded) to a, marking them to fill (a < 250).
inline void markBox(Image& image, int x0, int y0, int x1, int y1, int a = 0) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) pixelAt(image, x, y)[3] = static_cast<unsigned char>(a);
}

}  // namespace retouch_test
