// Synthetic photos with a dark wire of known course for the wire benchmarks: the drawing, the
// distance to the drawn course, and the sagging wire across 2048 x 1536 pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "algotest/algotest/ImagePath.h"
#include "algotest/algotest/PlainImage.h"
#include "algotest/mathutils/vect.h"
#include "algotest/sysutils/Random.h"

namespace wire_photos {

using Polyline = std::vector<vect2<float>>;

constexpr float KWireWidth = 3.0f;
constexpr float KWireLevel = 50.0f;

inline float distanceToSegment(const vect2<float>& p, const vect2<float>& a, const vect2<float>& b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float lengthSq = dx * dx + dy * dy;
  const float f = lengthSq > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq, 0.0f, 1.0f) : 0.0f;
  return std::hypot(p.x - (a.x + f * dx), p.y - (a.y + f * dy));
}

inline float distanceToPolyline(const vect2<float>& p, const Polyline& line) {
  float best = 1e30f;
  for (size_t n = 1; n < line.size(); ++n) best = std::min(best, distanceToSegment(p, line[n - 1], line[n]));
  return best;
}

// A grainy photo (a diagonal gradient plus up to 12 grey levels of noise) with the wire along the
// polyline drawn dark and anti-aliased by pixel coverage. Only pixels near each segment are visited.
inline std::unique_ptr<algotest::PlainImage<unsigned char>> makePhoto(int width, int height, const Polyline& wire,
                                                                       uint64_t seed) {
  auto image = std::make_unique<algotest::PlainImage<unsigned char>>(width, height, 4);
  sysutils::seedRandom(seed);
  std::vector<float> distance(static_cast<size_t>(width) * height, 1e30f);
  const float reach = KWireWidth / 2.0f + 1.0f;
  for (size_t n = 1; n < wire.size(); ++n) {
    const vect2<float>& a = wire[n - 1];
    const vect2<float>& b = wire[n];
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        float& d = distance[static_cast<size_t>(y) * width + x];
        d = std::min(d, distanceToSegment({x + 0.5f, y + 0.5f}, a, b));
      }
    }
  }
  for (int y = 0; y < height; ++y) {
    unsigned char* row = image->getRowPointer(y);
    for (int x = 0; x < width; ++x) {
      const float grain = static_cast<float>(sysutils::random() % 25) - 12.0f;
      float level = 140.0f + 60.0f * static_cast<float>(x + y) / static_cast<float>(width + height) + grain;
      const float d = distance[static_cast<size_t>(y) * width + x];
      const float coverage = std::clamp(KWireWidth / 2.0f + 0.5f - d, 0.0f, 1.0f);
      level = level * (1.0f - coverage) + KWireLevel * coverage;
      row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = static_cast<unsigned char>(level);
      row[4 * x + 3] = 255;
    }
  }
  return image;
}

inline algotest::ImagePoint pixelOf(const vect2<float>& p) { return {static_cast<int>(p.x), static_cast<int>(p.y)}; }

// A wire sagging across a 2048 x 1536 photo like a power line: y = 500 + 400 ((x - 1024) / 1024)^2,
// falling at 38 degrees at both edges, drawn as a polyline of 4-pixel pieces.
namespace sagging {

constexpr int KWidth = 2048;
constexpr int KHeight = 1536;

inline vect2<float> atX(float x) {
  const float u = (x - 1024.0f) / 1024.0f;
  return {x, 500.0f + 400.0f * u * u};
}

inline const Polyline& wire() {
  static const Polyline line = [] {
    Polyline made;
    for (int x = -8; x <= KWidth + 8; x += 4) made.push_back(atX(static_cast<float>(x)));
    return made;
  }();
  return line;
}

inline algotest::PlainImage<unsigned char>& photo() {
  static const std::unique_ptr<algotest::PlainImage<unsigned char>> image(makePhoto(KWidth, KHeight, wire(), 2048));
  return *image;
}

// Where the user taps: on the wire, left of its lowest point.
inline algotest::ImagePoint tapPoint() { return pixelOf(atX(700.0f)); }

// A path drawn roughly along the wire from x = 800 to x = 1290 (about 500 pixels along it): a
// point every 35 pixels, alternately 3 pixels above and below the wire.
inline algotest::ImagePath userPath() {
  algotest::ImagePath path;
  for (int n = 0; n <= 14; ++n) {
    const vect2<float> p = atX(800.0f + 35.0f * static_cast<float>(n));
    path.push_back(pixelOf({p.x, p.y + (n % 2 == 0 ? -3.0f : 3.0f)}));
  }
  return path;
}

}  // namespace sagging

}  // namespace wire_photos
