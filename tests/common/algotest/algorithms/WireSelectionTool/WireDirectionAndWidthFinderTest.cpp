// Finding the wire at a tap: the fade toward the nearer wire, and the widths tried growing.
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

// Two equal wires, 2.5 and 4.5 pixels either side of the tap. The first slice's responses fade
// with the distance from the tap, so the nearer wire is taken; without the fade, the wire below
// the tap wins this picture whichever is nearer.
TEST(WireStart, ATapBetweenTwoWiresTakesTheNearerOne) {
  struct StartCase {
    float fade;
    float near, far;
    float found;
  };
  for (const StartCase& c : {StartCase{1.0f, 57.5f, 64.5f, 57.5f}, StartCase{1.0f, 62.5f, 55.5f, 62.5f},
                             StartCase{3.0f, 57.5f, 64.5f, 57.5f}, StartCase{0.0f, 57.5f, 64.5f, 64.5f}}) {
    SyntheticWirePhoto photo(200, 120);
    photo.drawWire({{-10.0f, c.near}, {210.0f, c.near}}, 3.0f);
    photo.drawWire({{-10.0f, c.far}, {210.0f, c.far}}, 3.0f);
    const algotest::ImageIndexer<unsigned char> gray = getGrayImageIfNeeded(photo.indexer());
    FindWireParameters parameters;
    parameters.setDefaults();
    parameters.start_point_fade = c.fade;
    vect2<float> point{100.0f, 60.0f};
    vect2<float> direction{0.0f, 0.0f};
    float width = 1.5f;
    WireDirectionAndWidthFinder(&parameters).findStartPointAndDirection(gray, point, direction, width, nullptr);
    EXPECT_NEAR(point.y, c.found, 1.5f) << "fade " << c.fade << ", wires at " << c.near << " and " << c.far;
  }
}

}  // namespace
}  // namespace FindWires
