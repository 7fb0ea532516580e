// Photos with anti-aliased dark wires of known course and width, drawn by the wire tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "algotest/algotest/ImageIndexer.h"
#include "algotest/algotest/PlainImage.h"
#include "algotest/mathutils/vect.h"
#include "algotest/sysutils/Random.h"

namespace FindWires {

using Polyline = std::vector<vect2<float>>;

// Distance from p to the polyline, in pixels; positions are continuous, pixel (x, y) covers
// [x, x + 1) x [y, y + 1).
inline float distanceToPolyline(const vect2<float>& p, const Polyline& line) {
  float best = 1e30f;
  for (size_t n = 1; n < line.size(); ++n) {
    const vect2<float>& a = line[n - 1];
    const vect2<float>& b = line[n];
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSq = dx * dx + dy * dy;
    float f = lengthSq > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq : 0.0f;
    f = std::clamp(f, 0.0f, 1.0f);
    best = std::min(best, std::hypot(p.x - (a.x + f * dx), p.y - (a.y + f * dy)));
  }
  return best;
}

// An RGBA photo, grey in colour, with wires drawn into it.
class SyntheticWirePhoto {
 public:
  SyntheticWirePhoto(int width, int height)
      : m_image(new algotest::PlainImage<unsigned char>(width, height, 4)), m_indexer(m_image) {
    fillSmooth();
  }

  // A gentle diagonal gradient from 150 to 200.
  void fillSmooth() {
    for (int y = 0; y < height(); ++y) {
      for (int x = 0; x < width(); ++x) {
        setGrey(x, y, 150.0f + 50.0f * static_cast<float>(x + y) / static_cast<float>(width() + height()));
      }
    }
  }

  // Foliage-like texture in the rectangle: blotches of a few pixels and fine grain, about 20 grey
  // levels of deviation around 160.
  void fillTexture(int x0, int y0, int x1, int y1, uint64_t seed, float amplitude = 20.0f) {
    sysutils::seedRandom(seed);
    std::vector<float> blotches;
    const int cell = 4;
    const int cw = (x1 - x0) / cell + 2;
    const int ch = (y1 - y0) / cell + 2;
    for (int n = 0; n < cw * ch; ++n) blotches.push_back(uniform() * 2.0f - 1.0f);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const float fx = static_cast<float>(x - x0) / cell;
        const float fy = static_cast<float>(y - y0) / cell;
        const int cx = static_cast<int>(fx);
        const int cy = static_cast<int>(fy);
        const float ax = fx - cx;
        const float ay = fy - cy;
        const float blotch = (1 - ay) * ((1 - ax) * blotches[cy * cw + cx] + ax * blotches[cy * cw + cx + 1]) +
                             ay * ((1 - ax) * blotches[(cy + 1) * cw + cx] + ax * blotches[(cy + 1) * cw + cx + 1]);
        const float grain = uniform() * 2.0f - 1.0f;
        setGrey(x, y, 160.0f + amplitude * (1.2f * blotch + 0.5f * grain));
      }
    }
  }

  // A dark wire of the given width along the polyline, anti-aliased by pixel coverage.
  void drawWire(const Polyline& line, float wireWidth, float level = 50.0f) {
    for (int y = 0; y < height(); ++y) {
      for (int x = 0; x < width(); ++x) {
        const float d = distanceToPolyline({x + 0.5f, y + 0.5f}, line);
        const float coverage = std::clamp(wireWidth / 2.0f + 0.5f - d, 0.0f, 1.0f);
        if (coverage <= 0.0f) continue;
        unsigned char* pixel = m_indexer(x, y);
        const float value = pixel[0] * (1.0f - coverage) + level * coverage;
        setGrey(x, y, value);
      }
    }
  }

  int width() const { return m_indexer.getWidth(); }
  int height() const { return m_indexer.getHeight(); }
  algotest::ImageIndexer<unsigned char>& indexer() { return m_indexer; }

 private:
  static float uniform() { return static_cast<float>(sysutils::random()) / static_cast<float>(sysutils::KRandomMax); }

  void setGrey(int x, int y, float value) {
    unsigned char* pixel = m_indexer(x, y);
    pixel[0] = pixel[1] = pixel[2] = static_cast<unsigned char>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
    pixel[3] = 255;
  }

  ref_ptr<algotest::TypedImage<unsigned char>> m_image;
  algotest::ImageIndexer<unsigned char> m_indexer;
};

}  // namespace FindWires
