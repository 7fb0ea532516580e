// Uniform access to the position and colour offset of the two patch kinds the patch search uses.
#pragma once

#include "algotest/algorithms/retouch/DColor.h"
#include "algotest/algorithms/retouch/PatchWithColor.h"
#include "algotest/algorithms/retouch/TPatch.h"

namespace retouch {

// The side of the square patches the search compares, in pixels.
constexpr int KPatchSide = 7;
// A patch's colour offset never exceeds this in any channel.
constexpr int KMaxColorOffset = 100;

template <class T>
struct PatchTraits;

// Plain patches carry no colour: every offset reads as 0 and a given one is dropped.
template <>
struct PatchTraits<image::TPatch> {
  static constexpr bool KHasColor = false;
  static image::TPatch position(image::TPatch p) { return p; }
  static image::DColor color(image::TPatch) { return {}; }
  static image::TPatch make(image::TPatch position, image::DColor) { return position; }
};

template <>
struct PatchTraits<image::PatchWithColor> {
  static constexpr bool KHasColor = true;
  static image::TPatch position(const image::PatchWithColor& p) { return p.patch; }
  static image::DColor color(const image::PatchWithColor& p) { return p.color; }
  static image::PatchWithColor make(image::TPatch position, image::DColor color) { return {position, color}; }
};

}  // namespace retouch
