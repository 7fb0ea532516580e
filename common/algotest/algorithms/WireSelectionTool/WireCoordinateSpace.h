// A straight sampling frame along a supposed wire: slices along it, lateral positions across it.
#pragma once

#include <cmath>

#include "algotest/algotest/ImageIndexer.h"
#include "algotest/mathutils/vect.h"

namespace FindWires {

// Sample (i, k) lies i along-steps and k across-steps from the origin. Built by its users with
// their own step lengths (the direction test 0.7 and 0.7, the beam search 5 and 1).
struct WireCoordinateSpace {
  vect2<float> origin;
  vect2<float> along;   // a * direction
  vect2<float> across;  // c * normal
  vect2<float> direction;
  vect2<float> normal;  // (-direction.y, direction.x)
  float along_step;
  float across_step;
  const algotest::ImageIndexer<unsigned char>* gray;

  // A frame whose direction is the given vector normalised (a zero vector counts as 1e-6 long).
  static WireCoordinateSpace make(vect2<float> origin, vect2<float> direction, float alongStep, float acrossStep,
                                  const algotest::ImageIndexer<unsigned char>* gray) {
    float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length == 0.0f) length = 1e-6f;
    const vect2<float> d{direction.x / length, direction.y / length};
    const vect2<float> n{-d.y, d.x};
    return {origin, {alongStep * d.x, alongStep * d.y}, {acrossStep * n.x, acrossStep * n.y}, d, n, alongStep,
            acrossStep, gray};
  }

  // The pixel of sample (i, k), each coordinate truncated toward zero.
  vect2<int> at(int i, int k) const {
    return {static_cast<int>(origin.x + static_cast<float>(i) * along.x + static_cast<float>(k) * across.x),
            static_cast<int>(origin.y + static_cast<float>(i) * along.y + static_cast<float>(k) * across.y)};
  }

  bool contains(const vect2<int>& p) const {
    return p.x >= 0 && p.y >= 0 && p.x < gray->getWidth() && p.y < gray->getHeight();
  }
};

// The filter angle of a direction: atan2(dx, dy) in whole degrees (rounded half up, then
// truncated), folded into 0..179, since a wire and its reverse are the same wire.
inline int wireFilterAngle(float dx, float dy) {
  const int theta = static_cast<int>(std::atan2(static_cast<double>(dx), static_cast<double>(dy)) * 180.0 /
                                         3.14159265358979323846 +
                                     0.5);
  return ((theta % 180) + 180) % 180;
}

}  // namespace FindWires
