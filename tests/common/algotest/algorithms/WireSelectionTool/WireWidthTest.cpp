// Measuring a wire's width: the widths tried grow while the best keeps landing on the widest.
#include <gtest/gtest.h>

#include "SyntheticWirePhoto.h"
#include "algotest/algorithms/WireSelectionTool/FindWireParameters.h"
#include "algotest/algorithms/WireSelectionTool/WireDirectionAndWidthFinder.h"
#include "algotest/algorithms/WireSelectionTool/WireImageHelpers.h"

namespace FindWires {
namespace {

// A horizontal dark band of the given width across a smooth photo, measured from a point on it.
// The search starts with widths up to 5 and raises the limit by 5 whenever the best lands on the
// limit: a band of 7 makes it try up to 10, so it is measured whole rather than as 5.
TEST(WireWidth, TheWidthsTriedGrowWhileTheBestLandsOnTheWidest) {
  struct BandCase {
    float band;
    float lowest, highest;  // the width measured
  };
  for (const BandCase& c : {BandCase{1.0f, 1.5f, 1.5f}, BandCase{3.0f, 2.5f, 3.5f}, BandCase{7.0f, 6.0f, 8.0f}}) {
    SyntheticWirePhoto photo(200, 120);
    photo.drawWire({{-10.0f, 60.5f}, {210.0f, 60.5f}}, c.band);
    const algotest::ImageIndexer<unsigned char> gray = getGrayImageIfNeeded(photo.indexer());
    FindWireParameters parameters;
    parameters.setDefaults();
    vect2<float> point{100.0f, 61.0f};
    float width = 0.0f;
    WireDirectionAndWidthFinder(&parameters).findWireWidthAndAdjustStartPoint(gray, {1.0f, 0.0f}, point, width);
    EXPECT_GE(width, c.lowest) << "band " << c.band;
    EXPECT_LE(width, c.highest) << "band " << c.band;
  }
}

}  // namespace
}  // namespace FindWires
