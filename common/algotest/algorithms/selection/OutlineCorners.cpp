// Turning-point walk along an outline and the snapping of its corners.
#include "algotest/algorithms/selection/OutlineCorners.h"

namespace image_algorithm {

void forEachOutlineCorner(const std::vector<EdgePoint>& outline,
                          const std::function<void(EdgePoint& first, EdgePoint& corner, EdgePoint& last)>& visit) {
  if (outline.empty()) {
    return;
  }
  // Only held[0] starts meaningful; heldCount tracks how many slots are filled.
  EdgePoint held[3] = {outline.front()};
  int heldCount = 1;
  EdgePoint reference = outline.front();
  // The loop stops one point early so that outline[i + 1] exists; outlines of fewer than three
  // points are never visited.
  for (size_t i = 1; i + 1 < outline.size(); ++i) {
    const EdgePoint& next = outline[i + 1];
    // A successor sharing a coordinate with the reference is still on the same straight run, so no
    // turning point is recorded.
    if (next.x == reference.x || next.y == reference.y) {
      continue;
    }
    if (heldCount == 3) {
      visit(held[0], held[1], held[2]);
      held[0] = held[1];
      held[1] = held[2];
      heldCount = 2;
    }
    held[heldCount++] = outline[i];
    reference = next;
  }
}

// With first (0,0), corner (0,2) and last (3,3), the first rule moves corner to (0,3): a vertical
// step from first, then a horizontal step to last.
void snapToAxisCorner(const EdgePoint& first, EdgePoint& corner, const EdgePoint& last) {
  if (corner.x == first.x) {
    corner.y = last.y;
  } else if (corner.y == first.y) {
    corner.x = last.x;
  } else if (corner.x == last.x) {
    corner.y = first.y;
  } else if (corner.y == last.y) {
    corner.x = first.x;
  }
}

}  // namespace image_algorithm
