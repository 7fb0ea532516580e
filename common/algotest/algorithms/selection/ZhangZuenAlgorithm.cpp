// Zhang-Suen thinning with a parallel update per sub-step.
#include "algotest/algorithms/selection/ZhangZuenAlgorithm.h"

#include "algotest/algotest/algotest_assert.h"

namespace image_algorithm {

namespace {

// Neighbour offsets in the order N, NE, E, SE, S, SW, W, NW.
constexpr int kNeighbourDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// N..NW index p[] in the same order as these offsets.
constexpr int kNeighbourDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
enum { N, NE, E, SE, S, SW, W, NW };

template <bool kFirstSubStep>
bool thinningSubStep(const GCMask* from, GCMask* to, int value) {
  // Both masks are indexed with the same coordinates.
  ALGOTEST_ASSERT(from->getWidth() == to->getWidth() && from->getHeight() == to->getHeight());
  const int width = from->getWidth();
  const int height = from->getHeight();
  bool removed = false;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t label = from->at(x, y);
      // Every pixel is copied first, so to is complete even where nothing is removed.
      to->at(x, y) = label;
      if (!GCMask::isForeground(label)) {
        continue;
      }
      int p[8];
      int foreground = 0;
      for (int i = 0; i < 8; ++i) {
        const int nx = x + kNeighbourDx[i];
        const int ny = y + kNeighbourDy[i];
        const bool inside = nx >= 0 && ny >= 0 && nx < width && ny < height;
        p[i] = inside && GCMask::isForeground(from->at(nx, ny)) ? 1 : 0;
        foreground += p[i];
      }
      // A pixel with fewer than 2 foreground neighbours ends a line; one with more than 6 lies
      // inside the region. Neither is removed.
      if (foreground < 2 || foreground > 6) {
        continue;
      }
      // Counts the 0→1 steps around the ring. A pixel whose only foreground neighbours are N and S
      // has two such steps, so the middle of a vertical line stays.
      int risingEdges = 0;
      for (int i = 0; i < 8; ++i) {
        risingEdges += p[i] == 0 && p[(i + 1) % 8] == 1;
      }
      if (risingEdges != 1) {
        continue;
      }
      // The two sub-steps differ only in which triples of neighbours must include a background
      // pixel.
      const bool removable = kFirstSubStep ? (p[N] * p[E] * p[S] == 0 && p[E] * p[S] * p[W] == 0)
                                           : (p[N] * p[E] * p[W] == 0 && p[N] * p[S] * p[W] == 0);
      if (removable) {
        // Decisions read only from, so this write cannot affect later pixels in the same pass.
        to->at(x, y) = static_cast<uint8_t>(value);
        removed = true;
      }
    }
  }
  return removed;
}

}  // namespace

bool ZhangZuenAlgorithm::Iteration1(const GCMask* from, GCMask* to, int value) {
  return thinningSubStep<true>(from, to, value);
}

bool ZhangZuenAlgorithm::Iteration2(const GCMask* from, GCMask* to, int value) {
  return thinningSubStep<false>(from, to, value);
}

// Ping-pongs between the masks, b into a and a into b, until a whole round removes nothing.
void ZhangZuenAlgorithm::DoTransformImpl(GCMask* a, GCMask* b) {
  bool removed;
  do {
    // Both sub-steps run every round (no short circuit): the second must bring b up to date.
    const bool removedFirst = Iteration1(b, a, GCMask::kSureBackground);
    const bool removedSecond = Iteration2(a, b, GCMask::kSureBackground);
    removed = removedFirst || removedSecond;
  } while (removed);
}

}  // namespace image_algorithm
