// The scene the wire tests draw: a straight wire 30 degrees below the x axis through a chosen
// centre, on a smooth or a textured background.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "algotest/mathutils/vect.h"

namespace FindWires {

constexpr float KWireWidth = 3.0f;

struct SlantedLine {
  vect2<float> centre;
  vect2<float> along{0.8660254f, 0.5f};
  vect2<float> across{-0.5f, 0.8660254f};

  // The point t pixels along the line from its centre and offset pixels across it.
  vect2<float> at(float t, float offset = 0.0f) const {
    return {centre.x + t * along.x + offset * across.x, centre.y + t * along.y + offset * across.y};
  }
  // How far along the line p lies from its centre.
  float positionAlong(const vect2<float>& p) const {
    return (p.x - centre.x) * along.x + (p.y - centre.y) * along.y;
  }
};

struct Background {
  const char* name;
  bool textured;
};

inline void PrintTo(const Background& b, std::ostream* out) { *out << b.name; }

inline auto allBackgrounds() { return testing::Values(Background{"smooth", false}, Background{"textured", true}); }

inline std::string backgroundName(const testing::TestParamInfo<Background>& info) { return info.param.name; }

}  // namespace FindWires
