// The solved patch grid, handed from the patch search to the full-size renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "algotest/algorithms/retouch/DColor.h"
#include "algotest/algotest/ImageRect.h"

namespace retouch {

// One patch to draw: a 7x7 block of the downscaled image copied from source to target, its pixels
// shifted by color.
struct PatchRenderRecord {
  float target_x = 0;
  float target_y = 0;
  float source_x = 0;
  float source_y = 0;
  image::DColor color;
};

struct PatchRenderField {
  // Split-line records first (split_count of them), then the others in grid order.
  std::vector<PatchRenderRecord> records;
  // The grid in downscaled pixels.
  algotest::ImageRect rect;
  int32_t small_width = 0;
  int32_t small_height = 0;
  int32_t split_count = 0;
};

}  // namespace retouch
