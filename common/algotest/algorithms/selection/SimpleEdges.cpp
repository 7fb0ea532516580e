// Prewitt responses per channel, border replication and optional contrast stretch.
#include "algotest/algorithms/selection/SimpleEdges.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "algotest/algorithms/selection/HistogramNormalize.h"
#include "algotest/algotest/algotest_log.h"

namespace image {

// Passes the whole image as the inclusive rectangle from (0, 0) to (width - 1, height - 1).
std::unique_ptr<CImage> SimpleEdges::DrawEdgeImage(const CImage* image, bool normalize) {
  return DrawEdgeImage(image, 0, 0, image->getWidth() - 1, image->getHeight() - 1, normalize);
}

std::unique_ptr<CImage> SimpleEdges::DrawEdgeImage(const CImage* image, int left, int top, int right, int bottom,
                                                   bool normalize) {
  // Clips the rectangle to the image, so edge reads below stay inside the source.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image->getWidth() - 1);
  bottom = std::min(bottom, image->getHeight() - 1);
  // The rectangle is inclusive, so 0..2 gives a side of 3.
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  // Below 3 x 3 there is no pixel with a full neighbourhood, so there is nothing to fill the
  // border from.
  if (width < 3 || height < 3) {
    ALGOTEST_LOG_ERROR("Edge image of %dx%d pixels at (%d,%d) needs at least 3x3", std::max(width, 0),
                       std::max(height, 0), left, top);
    return nullptr;
  }

  auto edges = std::make_unique<CImage>(width, height);
  // Only inner pixels are computed here; the one-pixel border is filled by copying afterwards.
  for (int y = 1; y < height - 1; ++y) {
    for (int x = 1; x < width - 1; ++x) {
      unsigned char* out = edges->pixel(x, y);
      const int sx = left + x;
      const int sy = top + y;
      for (int c = 0; c < 3; ++c) {
        const auto at = [&](int dx, int dy) { return static_cast<int>(image->pixel(sx + dx, sy + dy)[c]); };
        // Top row minus bottom row. For example, a row of 0s above a row of 255s gives |−765| + 0
        // = 765, halved to 382, then saturated to 255.
        const int vertical = (at(-1, -1) + at(0, -1) + at(1, -1)) - (at(-1, 1) + at(0, 1) + at(1, 1));
        const int horizontal = (at(-1, -1) + at(-1, 0) + at(-1, 1)) - (at(1, -1) + at(1, 0) + at(1, 1));
        // Strong edges reach 765; they saturate rather than wrap around in their byte.
        out[c] = static_cast<unsigned char>(std::min((std::abs(vertical) + std::abs(horizontal)) / 2, 255));
      }
      out[3] = 255;
    }
  }

  const size_t rowBytes = static_cast<size_t>(width) * 4;
  // Rows are copied before columns, so each corner ends up with its diagonal inner neighbour.
  std::memcpy(edges->pixel(0, 0), edges->pixel(0, 1), rowBytes);
  std::memcpy(edges->pixel(0, height - 1), edges->pixel(0, height - 2), rowBytes);
  for (int y = 0; y < height; ++y) {
    std::memcpy(edges->pixel(0, y), edges->pixel(1, y), 4);
    std::memcpy(edges->pixel(width - 1, y), edges->pixel(width - 2, y), 4);
  }

  // Any contrast stretch runs after the border copy, so the border takes part in it.
  if (normalize) {
    HistogramNormalize(edges.get());
  }
  return edges;
}

}  // namespace image
