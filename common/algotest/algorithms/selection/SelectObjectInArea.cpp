// Tap selection: a disc around the tap, an edge test, and GrabCut on a reduced working area.
#include "algotest/algorithms/selection/SelectObjectInArea.h"

#include <algorithm>
#include <memory>

#include "algotest/algorithms/selection/CGrabCutAlgorithm.h"
#include "algotest/algorithms/selection/GCMask.h"
#include "algotest/algorithms/selection/ImageBox.h"
#include "algotest/algorithms/selection/SimpleEdges.h"
#include "algotest/algotest/ImageResizer.h"
#include "algotest/algotest/algotest_log.h"

namespace image_algorithm {

namespace {

// The larger side a cut-out search area is reduced to.
constexpr int kTapWorkingSide = 300;
// The area is cut out around the tap only when a circle this much larger than the radius leaves
// room on one side in each direction; otherwise the whole image is searched.
constexpr double kAreaMarginScale = 1.05;
// The probable-foreground disc covers this share of the squared radius.
constexpr double kDiscShareOfSquaredRadius = 0.85;
// Half the side of the sure-foreground square under the tap (9 x 9).
constexpr int kSureSquareHalfSide = 4;
// An area is worth segmenting when its strongest edge, as a grey level, is above this.
constexpr int kWeakEdgeLimit = 94;
// Border of the edge image left out of the edge test (its values repeat inner neighbours).
constexpr int kEdgeBorder = 2;

// The part of the image searched, and the image that represents it, reduced by `factor`.
struct WorkingArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int factor = 1;
  std::unique_ptr<image::CImage> reduced;  // null when the image itself serves
  image::CImage* image = nullptr;
};

// The box reduced by the box-filter resizer, fed one source row at a time. A side is kept at least
// one pixel long, so that a strip thinner than the factor still gives an image.
std::unique_ptr<image::CImage> reduceBox(const image::CImage* image, int left, int top, int width, int height,
                                         int factor) {
  const int reducedWidth = std::max(1, width / factor);
  const int reducedHeight = std::max(1, height / factor);
  auto reduced = std::make_unique<image::CImage>(reducedWidth, reducedHeight);
  ImageResizer resizer(width, height, reducedWidth, reducedHeight);
  unsigned char* out = reduced->getData();
  const int stride = image->getWidth() * 4;
  for (int y = top; y < top + height; ++y) {
    const int written = resizer.resizeStep(image->pixel(left, y), out, 1, stride);
    out += static_cast<size_t>(written) * reducedWidth * 4;
  }
  return reduced;
}

WorkingArea chooseWorkingArea(image::CImage* image, int x, int y, int radius, bool segment) {
  const int imageWidth = image->getWidth();
  const int imageHeight = image->getHeight();
  const double margin = kAreaMarginScale * radius;
  const bool roomAcross = x - margin >= 0 || x + margin < imageWidth;
  const bool roomDown = y - margin >= 0 || y + margin < imageHeight;
  WorkingArea area;
  if (segment && roomAcross && roomDown) {
    area.left = std::max(0, x - radius);
    area.top = std::max(0, y - radius);
    const int right = std::min(x + radius, imageWidth - 1);
    const int bottom = std::min(y + radius, imageHeight - 1);
    area.width = right - area.left + 1;
    area.height = bottom - area.top + 1;
    const int larger = std::max(area.width, area.height);
    area.factor = larger / kTapWorkingSide + 1;
    area.reduced = larger < kTapWorkingSide
                       ? image::copyBox(image, area.left, area.top, right, bottom)
                       : reduceBox(image, area.left, area.top, area.width, area.height, area.factor);
    area.image = area.reduced.get();
    return area;
  }
  area.width = imageWidth;
  area.height = imageHeight;
  area.factor = CGrabCutAlgorithm::reductionFactor(image);
  if (std::max(imageWidth, imageHeight) < CGrabCutAlgorithm::kWorkingSide) {
    area.image = image;
  } else {
    area.reduced = reduceBox(image, 0, 0, imageWidth, imageHeight, area.factor);
    area.image = area.reduced.get();
  }
  return area;
}

// The disc of probable foreground around the tap with the sure square at its centre, on sure
// background.
GCMask makeTapTrimap(const WorkingArea& area, int x, int y, int radius) {
  GCMask trimap(area.image->getWidth(), area.image->getHeight());
  const int px = (x - area.left) / area.factor;
  const int py = (y - area.top) / area.factor;
  const int reducedRadius = radius / area.factor;
  const double discLimit = kDiscShareOfSquaredRadius * reducedRadius * reducedRadius;
  for (int j = 0; j < trimap.getHeight(); ++j) {
    for (int i = 0; i < trimap.getWidth(); ++i) {
      const double dx = i - px;
      const double dy = j - py;
      if (dx * dx + dy * dy < discLimit) {
        trimap.at(i, j) = GCMask::kProbableForeground;
      }
    }
  }
  const int squareLeft = std::max(0, px - kSureSquareHalfSide);
  const int squareTop = std::max(0, py - kSureSquareHalfSide);
  const int squareRight = std::min(trimap.getWidth() - 1, px + kSureSquareHalfSide);
  const int squareBottom = std::min(trimap.getHeight() - 1, py + kSureSquareHalfSide);
  for (int j = squareTop; j <= squareBottom; ++j) {
    for (int i = squareLeft; i <= squareRight; ++i) {
      trimap.at(i, j) = GCMask::kSureForeground;
    }
  }
  return trimap;
}

// The strongest edge of the image as a grey level, its outer two pixels left out; 0 for images
// too small to have an inside.
int strongestEdge(const image::CImage* image) {
  const int width = image->getWidth();
  const int height = image->getHeight();
  if (width <= 2 * kEdgeBorder || height <= 2 * kEdgeBorder) {
    return 0;
  }
  const std::unique_ptr<image::CImage> edges = image::SimpleEdges::DrawEdgeImage(image, false);
  int strongest = 0;
  for (int y = kEdgeBorder; y < height - kEdgeBorder; ++y) {
    for (int x = kEdgeBorder; x < width - kEdgeBorder; ++x) {
      const unsigned char* edge = edges->pixel(x, y);
      strongest = std::max(strongest, (edge[0] + edge[1] + edge[2]) / 3);
    }
  }
  return strongest;
}

bool hasForeground(const GCMask& trimap) {
  const uint8_t* labels = trimap.getData();
  const size_t count = static_cast<size_t>(trimap.getWidth()) * trimap.getHeight();
  return std::any_of(labels, labels + count, GCMask::isForeground);
}

}  // namespace

bool SelectObjectInArea(image::CImage* image, vect2<int> point, int radius, bool segment) {
  if (radius < 1) {
    ALGOTEST_LOG_ERROR("Tap selection at (%d,%d) needs a positive radius, got %d", point.x, point.y, radius);
    return false;
  }
  const int x = point.x;
  const int y = point.y;
  const int half = radius / 2;
  if (x < -half || y < -half || x >= image->getWidth() + half || y >= image->getHeight() + half) {
    return false;
  }

  const WorkingArea area = chooseWorkingArea(image, x, y, radius, segment);
  GCMask trimap = makeTapTrimap(area, x, y, radius);
  if (strongestEdge(area.image) <= kWeakEdgeLimit) {
    return false;
  }
  if (segment) {
    CGrabCutAlgorithm().Run(area.image, trimap.getData());
    if (!hasForeground(trimap)) {
      return false;
    }
  }

  for (int iy = area.top; iy < area.top + area.height; ++iy) {
    const int ty = (iy - area.top) / area.factor;
    if (ty >= trimap.getHeight()) {
      break;
    }
    for (int ix = area.left; ix < area.left + area.width; ++ix) {
      const int tx = (ix - area.left) / area.factor;
      if (tx < trimap.getWidth() && GCMask::isForeground(trimap.at(tx, ty))) {
        image->pixel(ix, iy)[3] = image::CImage::kSelectedAlpha;
      }
    }
  }
  return true;
}

}  // namespace image_algorithm
