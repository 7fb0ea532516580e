// The grey working image of the wire algorithms and segment clipping.
#include "algotest/algorithms/WireSelectionTool/WireImageHelpers.h"

#include "algotest/algotest/PlainImage.h"
#include "algotest/algotest/Timer.h"
#include "algotest/algotest/algotest_assert.h"
#include "algotest/algotest/rgb2gray.h"

namespace FindWires {

algotest::ImageIndexer<unsigned char> getGrayImageIfNeeded(const algotest::ImageIndexer<unsigned char>& in) {
  // Three- and four-channel inputs get a fresh grey image the size of in, filled by rgb2gray; a
  // one-channel input is returned as it is.
  if (in.getNumChannels() == 3 || in.getNumChannels() == 4) {
    const ref_ptr<algotest::TypedImage<unsigned char>> gray(
        new algotest::PlainImage<unsigned char>(in.getWidth(), in.getHeight(), 1));
    algotest::ImageIndexer<unsigned char> indexer(gray, algotest::KMinIndexerBorder);
    algotest::rgb2gray(indexer, in, 0);
    algotest::Timer::notifyTime("Gray image obtained");
    return indexer;
  }
  ALGOTEST_ASSERT(in.getNumChannels()==1);
  return in;
}

namespace {

// Keeps the part of p-q where side(point) >= 0, side being linear along the segment.
template <class Side>
bool clipAgainst(vect2<float>& p, vect2<float>& q, Side side) {
  const float sp = side(p);
  const float sq = side(q);
  if (sp < 0 && sq < 0) return false;
  if (sp >= 0 && sq >= 0) return true;
  // f is where side crosses zero: sp = -2 and sq = 6 give f = 0.25, a quarter of the way from p to
  // q, and the negative end, p, moves there.
  const float f = sp / (sp - sq);
  const vect2<float> crossing{p.x + f * (q.x - p.x), p.y + f * (q.y - p.y)};
  (sp < 0 ? p : q) = crossing;
  return true;
}

}  // namespace

bool clipSegment(vect2<float>& p, vect2<float>& q, float x0, float y0, float x1, float y1) {
  // The && chain stops at the first edge that rejects the whole segment, which leaves p and q as
  // clipped up to that edge.
  return clipAgainst(p, q, [x0](const vect2<float>& v) { return v.x - x0; }) &&
         clipAgainst(p, q, [y0](const vect2<float>& v) { return v.y - y0; }) &&
         clipAgainst(p, q, [x1](const vect2<float>& v) { return x1 - v.x; }) &&
         clipAgainst(p, q, [y1](const vect2<float>& v) { return y1 - v.y; });
}

}  // namespace FindWires
