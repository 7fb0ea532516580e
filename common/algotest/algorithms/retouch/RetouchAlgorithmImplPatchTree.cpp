// Filling the candidate tree with the source positions the patch search may use.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "algotest/algorithms/retouch/CPatchSearchTree.h"
#include "algotest/algorithms/retouch/GuidePolyline.h"
#include "algotest/algorithms/retouch/RetouchAlgorithmImpl.h"
#include "algotest/sysutils/Random.h"

namespace retouch {
namespace {

// Guide points closer than this (squared, downscaled pixels) to the last kept one are dropped.
constexpr int KGuidePointSpacingSqr = 1600;
// Sources are taken within this distance of the guide line.
constexpr double KGuideReach = 40;
// Above this many positions the candidates are thinned to about one in three.
constexpr int KThinningArea = 80000;
constexpr unsigned KGuideLineColor = 0xFF0000;

}  // namespace

CPatchSearchTree* RetouchAlgorithmImpl::createPatchTree(int x0, int y0, int x1, int y1) {
  const int w = smallWidth();
  const int h = smallHeight();
  const float f = static_cast<float>(m_factor);

  GuidePolyline guide;
  const std::vector<vect2<float>>& guidePoints = m_params.guide_points;
  if (guidePoints.size() >= 2) {
    auto appendWithDebugLine = [&](vect2<int> p) {
      if (!guide.points().empty()) {
        const vect2<int>& q = guide.points().back();
        m_params.debug.addLine({q.x * f, q.y * f}, {p.x * f, p.y * f}, KGuideLineColor, "");
      }
      guide.append(p);
    };
    auto downscaled = [&](const vect2<float>& p) {
      return vect2<int>{static_cast<int>(p.x / f), static_cast<int>(p.y / f)};
    };
    guide.append(downscaled(guidePoints.front()));
    for (size_t i = 1; i < guidePoints.size(); ++i) {
      const vect2<int> p = downscaled(guidePoints[i]);
      const vect2<int>& last = guide.points().back();
      const int dx = p.x - last.x;
      const int dy = p.y - last.y;
      if (dx * dx + dy * dy >= KGuidePointSpacingSqr) appendWithDebugLine(p);
    }
    const vect2<int> end = downscaled(guidePoints.back());
    const vect2<int>& last = guide.points().back();
    if (end.x != last.x || end.y != last.y) appendWithDebugLine(end);
  }
  const bool useGuide = guide.points().size() >= 2;

  auto* tree = new CPatchSearchTree(*this, w * h);
  const int xmin = std::max(x0, 0);
  const int xmax = std::min(x1, w - 7);
  const int ymin = std::max(y0, 0);
  const int ymax = std::min(y1, h - 7);
  const bool thin = static_cast<int64_t>(ymax - ymin) * (xmax - xmin) > KThinningArea;

  // The guide distance is recomputed only when the triangle inequality around the last evaluated
  // centre cannot decide.
  double lastX = xmin + 3;
  double lastY = ymin + 3;
  double lastDistance = useGuide ? guide.distance(xmin + 3, ymin + 3) : 0;
  for (int y = ymin; y <= ymax; ++y) {
    for (int x = xmin; x <= xmax; ++x) {
      if (thin && sysutils::random() % 3 != 0) continue;
      if (useGuide) {
        const double moved = std::hypot(x + 3 - lastX, y + 3 - lastY);
        if (lastDistance - moved > KGuideReach) continue;
        if (lastDistance + moved > KGuideReach) {
          lastX = x + 3;
          lastY = y + 3;
          lastDistance = guide.distance(x + 3, y + 3);
          if (lastDistance > KGuideReach) continue;
        }
      }
      if (isTreeCandidateMask(*m_mask_indexer(x, y))) tree->AddImageReference(image::TPatch(x, y));
    }
  }
  tree->BranchAll(3);
  return tree;
}

}  // namespace retouch
