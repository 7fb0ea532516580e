// The GrabCut selection refinement: trimap from the selection, segmentation, enlargement back.
#include "algotest/algorithms/selection/CGrabCutAlgorithm.h"

#include <algorithm>
#include <array>
#include <utility>

#include "algotest/algorithms/selection/CEdgeEnumerator.h"
#include "algotest/algorithms/selection/CGMM.h"
#include "algotest/algorithms/selection/FixAngleZone.h"
#include "algotest/algorithms/selection/GCMask.h"
#include "algotest/algorithms/selection/GrabCut.h"
#include "algotest/algorithms/selection/ImageBox.h"
#include "algotest/algorithms/selection/OutlineCorners.h"
#include "algotest/algorithms/selection/RetouchProgress.h"
#include "algotest/algorithms/selection/ZhangZuenAlgorithm.h"

namespace image_algorithm {

namespace {

// One GrabCut pass with models fitted from the mask and dropped afterwards.
void segmentOnce(const image::CImage* image, unsigned char* mask) {
  // The zeroed model arrays live on this stack frame, so nothing learned survives the call; the
  // region passed is the whole image.
  std::array<double, CGMM::kModelSize> bgdModel{};
  std::array<double, CGMM::kModelSize> fgdModel{};
  double* bgd = bgdModel.data();
  double* fgd = fgdModel.data();
  grab_cut(image, mask, 0, 0, image->getWidth(), image->getHeight(), &bgd, &fgd, 1, kGrabCutInitWithMask);
}

// Maps a full-size position inside the selection box to the pixel of the reduced result that
// covers it. The reduced selection box starts at the block holding the full box's corner, so the
// block of an absolute position, not of its offset in the box, is what counts.
int resultIndex(int boxStart, int offset, int factor, int resultSize) {
  // Example: factor 3 with box start 4 and offset 2 gives 6 / 3 - 4 / 3 = 1, while offset 0 gives
  // 0; the clamp keeps the index inside the result.
  return std::clamp((boxStart + offset) / factor - boxStart / factor, 0, resultSize - 1);
}

// The result of a reduced run enlarged to the full-size selection box: the full-size colours with
// the result's alpha.
std::unique_ptr<image::CImage> enlargeToSelectionBox(const image::CImage* result, const image::CImage* image,
                                                     int factor) {
  int left, top, right, bottom;
  if (result == nullptr || !image->FindTransparentZone(left, top, right, bottom)) {
    return nullptr;
  }
  std::unique_ptr<image::CImage> enlarged = image::copyBox(image, left, top, right, bottom);
  // Each full-size pixel takes the alpha of the reduced pixel covering it, so every reduced pixel
  // becomes a factor x factor block.
  for (int r = 0; r < enlarged->getHeight(); ++r) {
    const int ry = resultIndex(top, r, factor, result->getHeight());
    for (int c = 0; c < enlarged->getWidth(); ++c) {
      enlarged->pixel(c, r)[3] = result->pixel(resultIndex(left, c, factor, result->getWidth()), ry)[3];
    }
  }
  return enlarged;
}

void drawSoftEdges(image::CImage* image) {
  CEdgeEnumerator enumerator(image, true);
  enumerator.EnumerateEdges();
  enumerator.DrawEdges();
}

}  // namespace

CGrabCutAlgorithm::CGrabCutAlgorithm() {
  m_parameters = {
      {"[01]Implementation", "Native|OpenCV"},
      {"[02]Sigma", "0.5"},
      {"[03]K", "500"},
      {"[04]Min", "50"},
      {"[05]Max Difference", "4"},
      {"[06]Use Edges", "true"},
      {"[07]Edge Sensitivity", "1"},
      {"[08]Resample Image", "true"},
      {"[09]Use Patches", "false"},
      {"[10]Min.Distance", "2100000"},
      {"[11]Use Smooth", "true"},
      {"[12]Max Ribbing", "255"},
      {"[13]Use Skeleton", "true"},
      {"[14]Use Segments", "false"},
  };
}

int CGrabCutAlgorithm::reductionFactor(const image::CImage* image) {
  // Example: 1200 x 800 gives 1200 / 400 + 1 = 4, so the copy is 300 x 200; exactly 400 already
  // gives 2, so the reduced larger side never exceeds kWorkingSide.
  return std::max(image->getWidth(), image->getHeight()) / kWorkingSide + 1;
}

std::unique_ptr<image::CImage> CGrabCutAlgorithm::Run(image::CImage* image, bool resample, bool drawEdges, float, int,
                                                      int, bool, bool, float, float, float, bool, int, bool,
                                                      bool runGrabCut, bool, bool expand) {
  // These flags must be stored first because PrivateRun reads only the members.
  m_resample = resample;
  m_drawEdges = drawEdges;
  m_runGrabCut = runGrabCut;
  return PrivateRun(image, expand);
}

void CGrabCutAlgorithm::Run(image::CImage* image, unsigned char* mask) {
  // The product is taken in size_t so large images do not overflow int.
  const size_t count = static_cast<size_t>(image->getWidth()) * image->getHeight();
  // Without any sure-background pixel no segmentation runs and the mask is returned exactly as
  // given.
  if (std::find(mask, mask + count, GCMask::kSureBackground) != mask + count) {
    segmentOnce(image, mask);
  }
}

std::unique_ptr<image::CImage> CGrabCutAlgorithm::PrivateRun(image::CImage* image, bool expand) {
  // The factor is computed from the full image even when resample is off.
  const int factor = reductionFactor(image);
  std::unique_ptr<image::CImage> reduced;
  image::CImage* working = image;
  if (m_resample) {
    reduced = image->resampleImage(factor, false);
    working = reduced.get();
  }
  std::unique_ptr<image::CImage> result;
  // Without runGrabCut the result stays null, so both enlargeToSelectionBox and ExpandSelection do
  // nothing.
  if (m_runGrabCut) {
    result = ImplementedAlgorithm(working);
  }
  // Progress is reported as 0.02 and 0.21 inside the segmentation, then 0.25 and 0.29 here.
  notifyRetouchProgress(0.25);

  std::unique_ptr<image::CImage> returned;
  image::CImage* refined;
  // The expand path changes the image in place and leaves `returned` empty, so the caller receives
  // null.
  if (expand) {
    ExpandSelection(result.get(), image);
    refined = image;
  } else {
    // Without resample the result already matches the full-size box and is handed out as it is.
    returned = m_resample ? enlargeToSelectionBox(result.get(), image, factor) : std::move(result);
    refined = returned.get();
  }
  // refined is null when nothing is selected or GrabCut did not run, so no edges are drawn.
  if (m_drawEdges && refined != nullptr) {
    drawSoftEdges(refined);
  }
  reduced.reset();
  notifyRetouchProgress(0.29);
  return returned;
}

std::unique_ptr<image::CImage> CGrabCutAlgorithm::ImplementedAlgorithm(image::CImage* image) {
  int left, top, right, bottom;
  if (!image->FindTransparentZone(left, top, right, bottom)) {
    return nullptr;
  }
  GCMask trimap(image->getWidth(), image->getHeight());
  // Selected pixels of the box become probable foreground; all other labels stay as the GCMask
  // constructor set them.
  int unselectedInBox = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (image->isSelected(x, y)) {
        trimap.at(x, y) = GCMask::kProbableForeground;
      } else {
        ++unselectedInBox;
      }
    }
  }
  std::unique_ptr<image::CImage> result = image::copyBox(image, left, top, right, bottom);
  // Example: a rectangular selection fills its box, so it comes back whole with alpha 255 and no
  // segmentation runs.
  if (unselectedInBox == 0) {
    // The selection fills its box: no background to tell the object from.
    for (int y = 0; y < result->getHeight(); ++y) {
      for (int x = 0; x < result->getWidth(); ++x) {
        result->pixel(x, y)[3] = 255;
      }
    }
    return result;
  }
  notifyRetouchProgress(0.02);

  // The trimap is not passed to the transform, so it keeps its labels until skeleton pixels are
  // promoted below.
  GCMask scratch = trimap;
  GCMask skeleton = trimap;
  ZhangZuenAlgorithm::DoTransformImpl(&scratch, &skeleton);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      // Skeleton pixels become fixed foreground seeds inside the object that segmentation cannot
      // drop.
      if (skeleton.at(x, y) == GCMask::kProbableForeground) {
        trimap.at(x, y) = GCMask::kSureForeground;
      }
    }
  }

  // Segments the whole image and rewrites the trimap's labels in place.
  segmentOnce(image, trimap.getData());
  notifyRetouchProgress(0.21);

  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      // Result coordinates are box-relative, hence the shift by left and top.
      result->pixel(x - left, y - top)[3] = GCMask::isForeground(trimap.at(x, y)) ? 255 : 0;
    }
  }
  return result;
}

void CGrabCutAlgorithm::ExpandSelection(const image::CImage* result, image::CImage* image) {
  int left, top, right, bottom;
  if (result == nullptr || !image->FindTransparentZone(left, top, right, bottom)) {
    return;
  }
  // Recomputed from the full image, so it matches the factor PrivateRun used for the reduction.
  const int factor = reductionFactor(image);
  // Bounds are inclusive, like FindTransparentZone's box; only pixels inside the box are
  // rewritten.
  for (int r = 0; r <= bottom - top; ++r) {
    const int ry = resultIndex(top, r, factor, result->getHeight());
    for (int c = 0; c <= right - left; ++c) {
      const bool selected = result->pixel(resultIndex(left, c, factor, result->getWidth()), ry)[3] != 0;
      image->pixel(left + c, top + r)[3] = selected ? image::CImage::kSelectedAlpha : image::CImage::kUnselectedAlpha;
    }
  }

  // Outlines are enumerated after the alpha rewrite so they follow the new selection.
  CEdgeEnumerator enumerator(image, true);
  enumerator.EnumerateEdges();
  for (const std::vector<EdgePoint>& outline : enumerator.outlines()) {
    forEachOutlineCorner(outline, [&](EdgePoint& first, EdgePoint& corner, EdgePoint& last) {
      EdgePoint* points[3] = {&first, &corner, &last};
      // The leg length equals the factor, the side of the steps left by block enlargement.
      FixAngleZone(points, image, factor);
    });
  }
}

}  // namespace image_algorithm
