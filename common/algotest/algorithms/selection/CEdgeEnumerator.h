// Outline tracing of the region marked in an image's alpha channel, with soft edge drawing.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "algotest/algorithms/selection/CImage.h"
#include "algotest/algorithms/selection/EdgePoint.h"

namespace image_algorithm {

// Finds the outlines of a region (the selected pixels, or the unselected ones) as chains of
// boundary pixels traced counter-clockwise with Moore-neighbour tracing, including the outlines
// of holes, and can draw them back into the image as soft, colour-blended edges. Used once per
// image: construct, EnumerateEdges, optionally DrawEdges.
class CEdgeEnumerator {
 public:
  // The label of a pixel that no outline passed through.
  static constexpr int kNoOutline = std::numeric_limits<int32_t>::max();
  // Direction numbers 0..7 run counter-clockwise on screen (y grows downwards) from east.
  static constexpr int kDirectionDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  static constexpr int kDirectionDy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
  // The direction number of a step (dx, dy), indexed by (dy + 1) * 3 + (dx + 1); 8 for no step.
  static constexpr int kStepDirection[9] = {3, 2, 1, 4, 8, 0, 5, 6, 7};

  // selectedInside: the region is the selected pixels (alpha 230 or less), else the unselected.
  CEdgeEnumerator(image::CImage* image, bool selectedInside);

  // Finds and traces every outline in one row-by-row scan; returns true.
  bool EnumerateEdges();
  // Traces one outline from start, appending to the last outline and labelling its pixels with
  // index; startDirection is 8 for a fresh start or the direction in which a hole was found.
  // Returns the mode.
  bool EnumerateEdge(EdgePoint start, int index, int startDirection);
  // The outline that owns a pixel, or kNoOutline. Unlabelled pixels enclosed on all four sides by
  // one outline, through pixels of their own alpha, belong to it.
  int Edge(int x, int y) const;
  // Whether a pixel can start an outline: inside, with an outside side neighbour and an inside
  // neighbour. A lone pixel starts none.
  bool IsOutlinePoint(const EdgePoint& point) const;
  // Whether a start pixel lies in a hole of one earlier outline.
  bool IsHole(EdgePoint point) const;

  // Blends the staircase corners of every outline into soft edges: pixels cut off by the straight
  // line across a corner take a colour and alpha between the two sides.
  void DrawEdges();
  void FixAngleZone(EdgePoint first, EdgePoint& corner, EdgePoint last);
  // Moves each leg end one pixel towards the inside of the corner when that pixel is selected.
  void PutOutlinePoints(EdgePoint& first, EdgePoint corner, EdgePoint& last);

  const std::vector<std::vector<EdgePoint>>& outlines() const { return m_outlines; }
  int outlineCount() const { return m_count; }

 private:
  friend class CEdgeEnumeratorTestApi;

  bool isWithin(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
  bool isInside(int x, int y) const;
  size_t offsetOf(int x, int y) const { return static_cast<size_t>(y) * m_width + x; }
  // Advances direction n past the inside neighbours of (x, y), at most one full turn.
  int skipInsideNeighbours(int x, int y, int n) const;
  // The label found by walking from (x, y) in steps (dx, dy) through the label map, or kNoOutline.
  int firstLabelTowards(int x, int y, int dx, int dy) const;
  void treatCornerPixel(int x, int y, const EdgePoint& corner, const EdgePoint& first, const EdgePoint& last,
                        bool selected);

  image::CImage* m_image;
  std::vector<int32_t> m_labels;      // outline index per pixel, kNoOutline for none
  std::vector<uint8_t> m_directions;  // direction code stored with the label, 255 for none
  std::vector<uint8_t> m_visitedBacktracks;  // per pixel, the backtrack directions seen by the walk
  int m_width;
  int m_height;
  std::vector<std::vector<EdgePoint>> m_outlines;
  bool m_selectedInside;
  std::vector<bool> m_holes;
  int m_count = 0;
  std::vector<bool> m_treated;  // pixels already blended while DrawEdges runs
};

}  // namespace image_algorithm
