// A source patch together with the colour offset its pixels get when they are copied.
#pragma once

#include "algotest/algorithms/retouch/DColor.h"
#include "algotest/algorithms/retouch/TPatch.h"

namespace image {

struct PatchWithColor {
  TPatch patch;
  DColor color;

  friend constexpr bool operator==(const PatchWithColor&, const PatchWithColor&) = default;
};

}  // namespace image
