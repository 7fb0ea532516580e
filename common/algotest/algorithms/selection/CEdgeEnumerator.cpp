// Moore-neighbour outline tracing, hole detection and soft corner drawing.
#include "algotest/algorithms/selection/CEdgeEnumerator.h"

#include <algorithm>
#include <cmath>

#include "algotest/algorithms/selection/OutlineCorners.h"

namespace image_algorithm {

namespace {

constexpr uint8_t kNoDirection = 255;
// Corner blending works on clearly selected (229 or less) and clearly unselected (231 or more)
// pixels and leaves the threshold value itself alone.
constexpr uint8_t kClearlySelectedLimit = 229;
constexpr uint8_t kClearlyUnselectedFloor = 231;

// Gives -1, 0 or 1; the corner code uses it to step one pixel from a corner towards a leg.
int sign(int value) {
  return (value > 0) - (value < 0);
}

EdgePoint makePoint(int x, int y, int direction = 0) {
  EdgePoint point;
  point.x = x;
  point.y = y;
  point.direction = static_cast<uint8_t>(direction);
  return point;
}

}  // namespace

// Every per-pixel table has width times height entries, the product taken in size_t; labels start
// as kNoOutline and every visited-direction byte as 0.
CEdgeEnumerator::CEdgeEnumerator(image::CImage* image, bool selectedInside)
    : m_image(image),
      m_labels(static_cast<size_t>(image->getWidth()) * image->getHeight(), kNoOutline),
      m_directions(m_labels.size(), kNoDirection),
      m_visitedBacktracks(m_labels.size(), 0),
      m_width(image->getWidth()),
      m_height(image->getHeight()),
      m_selectedInside(selectedInside) {}

// Pixels off the image count as outside, so a region touching the border is still closed along it.
bool CEdgeEnumerator::isInside(int x, int y) const {
  return isWithin(x, y) && m_image->isSelected(x, y) == m_selectedInside;
}

// The result is not reduced modulo 8 and reaches n + 8 when all eight neighbours are inside;
// callers compare it with 4 before reducing.
int CEdgeEnumerator::skipInsideNeighbours(int x, int y, int n) const {
  for (int turned = 0; turned < 8 && isInside(x + kDirectionDx[n % 8], y + kDirectionDy[n % 8]); ++turned) {
    ++n;
  }
  return n;
}

bool CEdgeEnumerator::EnumerateEdges() {
  // The inside state is not reset when a row starts, so only a change from the previous pixel in
  // scan order, across row ends too, starts any work.
  bool stateInside = false;
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      const bool inside = isInside(x, y);
      if (inside == stateInside) {
        continue;
      }
      stateInside = inside;
      if (inside) {
        const EdgePoint point = makePoint(x, y);
        // Traced outlines are labelled 0 to m_count - 1 and kNoOutline is the largest int, so Edge
        // at least m_count means no earlier outline owns the pixel.
        if (Edge(x, y) >= m_count && IsOutlinePoint(point)) {
          m_outlines.emplace_back();
          // Start direction 8 makes the first backtrack direction |8 - 4| = 4, west, the outside
          // pixel the scan just came from.
          EnumerateEdge(point, m_count, 8);
          ++m_count;
        }
      } else if (m_selectedInside) {
        // Leaving the region: an untraced inside neighbour borders a hole.
        for (int k = 1; k < 8; ++k) {
          const int nx = x + kDirectionDx[k];
          const int ny = y + kDirectionDy[k];
          // The first inside neighbour not owned by an earlier outline decides: it starts a hole
          // outline if it qualifies, and the search stops either way; east (k = 0) is never looked
          // at.
          if (!isInside(nx, ny) || Edge(nx, ny) < m_count) {
            continue;
          }
          const EdgePoint neighbour = makePoint(nx, ny);
          if (IsOutlinePoint(neighbour)) {
            m_outlines.emplace_back();
            EnumerateEdge(neighbour, m_count, k);
            ++m_count;
          }
          break;
        }
      }
    }
  }
  return true;
}

bool CEdgeEnumerator::EnumerateEdge(EdgePoint start, int index, int startDirection) {
  // The hole flag table grows to hold index; IsHole runs before this walk labels any pixel, so it
  // sees only earlier outlines.
  if (static_cast<size_t>(index) >= m_holes.size()) {
    m_holes.resize(index + 1);
  }
  m_holes[index] = IsHole(start);

  // n: the direction of the backtrack pixel, an outside neighbour of the current pixel.
  int n;
  if (m_selectedInside) {
    // The backtrack search starts at |startDirection - 4| and turns past inside neighbours to the
    // first outside one.
    n = skipInsideNeighbours(start.x, start.y, std::abs(startDirection - 4) % 8);
    // For starts found diagonally below (directions 5 and 7) the backtrack is pushed on to the
    // next outside neighbour numbered 4 or more, west round to south-east.
    if ((startDirection == 5 || startDirection == 7) && n <= 3) {
      while (n < 4) {
        n = skipInsideNeighbours(start.x, start.y, n + 1);
      }
    }
    n %= 8;
  } else {
    // Otherwise the backtrack is the first outside neighbour counting from east; with none it
    // wraps to 0.
    n = 0;
    while (n < 8 && isInside(start.x + kDirectionDx[n], start.y + kDirectionDy[n])) {
      ++n;
    }
    n %= 8;
  }

  std::vector<EdgePoint>& outline = m_outlines.back();
  int x = start.x;
  int y = start.y;
  // Each step turns counter-clockwise from the backtrack to the first inside neighbour, moves
  // there, and re-expresses the last outside direction relative to the new pixel.
  for (;;) {
    // A hole start can begin the walk in a state that its own cycle never comes back to, so the
    // start pixel is never found again; a repeated (pixel, backtrack) state ends such a walk.
    uint8_t& visited = m_visitedBacktracks[offsetOf(x, y)];
    // One bit per backtrack direction, so n is always in 0..7 here.
    if (visited & (1u << n)) {
      break;
    }
    visited |= static_cast<uint8_t>(1u << n);
    int turned = 0;
    while (turned < 8 && !isInside(x + kDirectionDx[(n + 1) % 8], y + kDirectionDy[(n + 1) % 8])) {
      n = (n + 1) % 8;
      ++turned;
    }
    if (turned == 8) {
      break;  // no inside neighbour: nothing to walk around
    }
    const int direction = (n + 1) % 8;
    const int foundX = x + kDirectionDx[direction];
    const int foundY = y + kDirectionDy[direction];
    outline.push_back(makePoint(foundX, foundY, direction));
    const size_t offset = offsetOf(foundX, foundY);
    // A pixel passed twice by this outline keeps the direction of its first pass; a label from
    // another outline is overwritten.
    if (m_labels[offset] != index) {
      m_labels[offset] = index;
      m_directions[offset] = static_cast<uint8_t>(direction);
    }
    if (foundX == start.x && foundY == start.y) {
      break;
    }
    const int backtrackX = x + kDirectionDx[n];
    const int backtrackY = y + kDirectionDy[n];
    // Backtrack and found pixel are consecutive ring neighbours, so they differ by one step.
    // Example: backtrack west (4) and found south-west (5) differ by (0, -1), index 1, so the new
    // backtrack is 2, north of the found pixel.
    n = kStepDirection[(backtrackY - foundY + 1) * 3 + (backtrackX - foundX + 1)];
    x = foundX;
    y = foundY;
  }
  // Every pixel the walk stood on is the start or an outline point, so clearing these returns the
  // whole table to zero for the next outline without a full pass.
  m_visitedBacktracks[offsetOf(start.x, start.y)] = 0;
  for (const EdgePoint& point : outline) {
    m_visitedBacktracks[offsetOf(point.x, point.y)] = 0;
  }
  return m_selectedInside;
}

int CEdgeEnumerator::Edge(int x, int y) const {
  const int label = m_labels[offsetOf(x, y)];
  if (label != kNoOutline) {
    return label;
  }
  const int toSide = std::min(x, m_width - 1 - x);
  const int toTopOrBottom = std::min(y, m_height - 1 - y);
  // Pixels within two of both a side edge and the top or bottom edge, such as (1, 0), are never
  // claimed by enclosure.
  if (std::max(toSide, toTopOrBottom) < 2) {
    return kNoOutline;
  }
  const uint8_t alpha = m_image->pixel(x, y)[3];
  // Each ray walks outwards until it meets a label, or gives no answer at a pixel of different
  // alpha or at the image edge.
  const auto rayLabel = [&](int dx, int dy) {
    for (int rx = x + dx, ry = y + dy; isWithin(rx, ry); rx += dx, ry += dy) {
      const int found = m_labels[offsetOf(rx, ry)];
      if (found != kNoOutline) {
        return found;
      }
      if (m_image->pixel(rx, ry)[3] != alpha) {
        break;
      }
    }
    return kNoOutline;
  };
  const int left = rayLabel(-1, 0);
  if (left == kNoOutline || rayLabel(1, 0) != left || rayLabel(0, -1) != left || rayLabel(0, 1) != left) {
    return kNoOutline;
  }
  return left;
}

bool CEdgeEnumerator::IsOutlinePoint(const EdgePoint& point) const {
  if (!isInside(point.x, point.y)) {
    return false;
  }
  int insideSides = 0;
  // Even directions are the four side neighbours.
  for (int k = 0; k < 8; k += 2) {
    insideSides += isInside(point.x + kDirectionDx[k], point.y + kDirectionDy[k]);
  }
  if (insideSides == 4) {
    return false;
  }
  // Some sides inside and some outside: a boundary pixel.
  if (insideSides > 0) {
    return true;
  }
  // With no inside side, the pixel still starts an outline when it touches the region diagonally.
  for (int k = 1; k < 8; k += 2) {
    if (isInside(point.x + kDirectionDx[k], point.y + kDirectionDy[k])) {
      return true;
    }
  }
  return false;
}

int CEdgeEnumerator::firstLabelTowards(int x, int y, int dx, int dy) const {
  for (x += dx, y += dy; isWithin(x, y); x += dx, y += dy) {
    const int label = m_labels[offsetOf(x, y)];
    if (label != kNoOutline) {
      return label;
    }
  }
  return kNoOutline;
}

bool CEdgeEnumerator::IsHole(EdgePoint point) const {
  const int up = firstLabelTowards(point.x, point.y, 0, -1);
  if (up == kNoOutline || firstLabelTowards(point.x, point.y, -1, 0) != up ||
      firstLabelTowards(point.x, point.y, 1, 0) != up || firstLabelTowards(point.x, point.y, 0, 1) != up) {
    return false;
  }
  // Because a label lies above, this walk stops inside the image; every unlabelled pixel passed
  // must be selected, whatever the mode.
  for (int y = point.y - 1; m_labels[offsetOf(point.x, y)] == kNoOutline; --y) {
    if (!m_image->isSelected(point.x, y)) {
      return false;
    }
  }
  return true;
}

void CEdgeEnumerator::DrawEdges() {
  if (m_outlines.empty()) {
    return;
  }
  // m_treated lives only while drawing and marks pixels so that overlapping corner zones blend
  // each pixel once.
  m_treated.assign(m_labels.size(), false);
  for (const std::vector<EdgePoint>& outline : m_outlines) {
    forEachOutlineCorner(outline, [this](EdgePoint& first, EdgePoint& corner, EdgePoint& last) {
      FixAngleZone(first, corner, last);
    });
  }
  m_treated.clear();
  m_treated.shrink_to_fit();
}

void CEdgeEnumerator::PutOutlinePoints(EdgePoint& first, EdgePoint corner, EdgePoint& last) {
  // A horizontal leg end steps vertically towards the other leg and a vertical one horizontally; a
  // diagonal end stays. Example: corner (5, 5), first (2, 5), last (5, 9) become (2, 6) and (4, 9)
  // when those pixels are selected.
  const auto moveInwards = [&](EdgePoint& end, const EdgePoint& other) {
    int x = end.x;
    int y = end.y;
    if (end.y == corner.y) {
      y += sign(other.y - corner.y);
    } else if (end.x == corner.x) {
      x += sign(other.x - corner.x);
    } else {
      return;
    }
    if (isWithin(x, y) && m_image->pixel(x, y)[3] <= kClearlySelectedLimit) {
      end.x = x;
      end.y = y;
    }
  };
  // last is moved relative to first as it was before its own move.
  const EdgePoint originalFirst = first;
  moveInwards(first, last);
  moveInwards(last, originalFirst);
}

void CEdgeEnumerator::FixAngleZone(EdgePoint first, EdgePoint& corner, EdgePoint last) {
  snapToAxisCorner(first, corner, last);
  // The diagonal pixel inside the corner: for corner (5, 5), first (2, 5), last (5, 9) it is (4,
  // 6). Its alpha picks whether selected or unselected pixels are blended.
  const int insideX = corner.x + sign(first.x - corner.x) + sign(last.x - corner.x);
  const int insideY = corner.y + sign(first.y - corner.y) + sign(last.y - corner.y);
  if (!isWithin(insideX, insideY) || !isWithin(corner.x, corner.y)) {
    return;
  }
  const bool selected = m_image->pixel(insideX, insideY)[3] <= kClearlySelectedLimit;
  if (selected) {
    PutOutlinePoints(first, corner, last);
  }
  if (first.x == last.x && first.y == last.y) {
    return;  // no line across the corner
  }
  // The box spanning both legs, clipped to the image, holds every candidate pixel.
  const int left = std::max(0, std::min<int>({first.x, corner.x, last.x}));
  const int right = std::min(m_width - 1, std::max<int>({first.x, corner.x, last.x}));
  const int top = std::max(0, std::min<int>({first.y, corner.y, last.y}));
  const int bottom = std::min(m_height - 1, std::max<int>({first.y, corner.y, last.y}));
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const uint8_t alpha = m_image->pixel(x, y)[3];
      if (selected ? alpha <= kClearlySelectedLimit : alpha >= kClearlyUnselectedFloor) {
        treatCornerPixel(x, y, corner, first, last, selected);
      }
    }
  }
}

void CEdgeEnumerator::treatCornerPixel(int x, int y, const EdgePoint& corner, const EdgePoint& first,
                                       const EdgePoint& last, bool selected) {
  const size_t offset = offsetOf(x, y);
  if (m_treated[offset]) {
    return;
  }
  const double lineX = last.x - first.x;
  const double lineY = last.y - first.y;
  const double lineLength = std::hypot(lineX, lineY);
  // Cross products give the side of the line from first to last; a pixel is blended only on the
  // corner's side and more than sqrt(0.5) pixels from the line. lineLength is non-zero since first
  // and last differ.
  const double pixelCross = lineX * (y - first.y) - lineY * (x - first.x);
  const double cornerCross = lineX * (corner.y - first.y) - lineY * (corner.x - first.x);
  const bool onCornerSide = (pixelCross > 0 && cornerCross > 0) || (pixelCross < 0 && cornerCross < 0);
  if (!onCornerSide || std::abs(pixelCross) / lineLength <= std::sqrt(0.5)) {
    return;
  }

  // The pixel's projection onto the line, rounded to the nearest pixel and clamped, supplies the
  // colour of the far side.
  const double along = (lineX * (x - first.x) + lineY * (y - first.y)) / (lineLength * lineLength);
  const int footX = std::clamp(static_cast<int>(std::floor(first.x + along * lineX + 0.5)), 0, m_width - 1);
  const int footY = std::clamp(static_cast<int>(std::floor(first.y + along * lineY + 0.5)), 0, m_height - 1);
  unsigned char* pixel = m_image->pixel(x, y);
  const unsigned char* foot = m_image->pixel(footX, footY);
  const unsigned char* cornerPixel = m_image->pixel(corner.x, corner.y);
  // Unselected pixels are measured from the corner towards the far side, selected ones back.
  const unsigned char* from = selected ? foot : cornerPixel;
  const unsigned char* to = selected ? cornerPixel : foot;
  double difference[3];
  double dot = 0;
  double lengthSquared = 0;
  for (int c = 0; c < 3; ++c) {
    difference[c] = static_cast<double>(to[c]) - from[c];
    dot += difference[c] * (static_cast<double>(pixel[c]) - from[c]);
    lengthSquared += difference[c] * difference[c];
  }
  // The pixel colour's share along from-to; the +1 keeps equal end colours from dividing by zero.
  // Example: from black to red 100, pixel red 50 gives share 0.49995, so a selected pixel's red
  // becomes 100 and its alpha 114.
  const double share = dot / (lengthSquared + 1);
  const double weight = std::clamp(share, 0.0, 1.0);
  // Colour moves only for shares strictly between 0 and 1, by (1 - weight) of the difference for
  // selected pixels and by weight for unselected ones.
  if (share > 0 && share < 1) {
    const double gain = selected ? 1 - weight : weight;
    for (int c = 0; c < 3; ++c) {
      pixel[c] = static_cast<unsigned char>(std::clamp(pixel[c] + difference[c] * gain, 0.0, 255.0));
    }
  }
  // Alpha follows the clamped share from 0 to 230, so share 1 lands on the selection threshold;
  // every pixel that gets this far is marked treated, even with unchanged colour.
  pixel[3] = static_cast<unsigned char>(weight * 230);
  m_treated[offset] = true;
}

}  // namespace image_algorithm
