// A tap with removal switched on fills the found wire's band from the photo around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "SlantedWireScene.h"
#include "SyntheticWirePhoto.h"
#include "algotest/algorithms/WireSelectionTool/FindWireByTapAlgorithm.h"

namespace FindWires {
namespace {

constexpr int KTapImageWidth = 240;
constexpr int KTapImageHeight = 180;
constexpr uint64_t KTextureSeed = 7;
// The removal blends its fill into the photo over at most ten pixels (five downscaled ones at
// factor 2) beyond the band it fills; farther out it must not touch a single byte.
constexpr float KFeatherReach = 12.0f;
const SlantedLine KTapLine{{120.0f, 90.0f}};

class TapRemoval : public testing::TestWithParam<Background> {
 protected:
  TapRemoval() : m_line{KTapLine.at(-300.0f), KTapLine.at(300.0f)} {}

  std::unique_ptr<SyntheticWirePhoto> makePhoto() const {
    auto photo = std::make_unique<SyntheticWirePhoto>(KTapImageWidth, KTapImageHeight);
    if (GetParam().textured) photo->fillTexture(0, 0, KTapImageWidth, KTapImageHeight, KTextureSeed);
    photo->drawWire(m_line, KWireWidth);
    return photo;
  }

  // Taps beside the wire, the way the removal tool passes the photo as both input and output.
  void tap(SyntheticWirePhoto& photo, bool startRetouch) const {
    const std::unique_ptr<FindWireByTapAlgorithm> algorithm(createFindWireByTapAlgorithm());
    FindWireByTapParameters parameters;
    parameters.setDefaults();
    parameters.start_retouch = startRetouch;
    const vect2<float> p = KTapLine.at(10.0f, 3.0f);
    parameters.m_start_point = {static_cast<int>(p.x), static_cast<int>(p.y)};
    sysutils::seedRandom(3);
    algorithm->processImage(photo.indexer(), photo.indexer(), parameters);
  }

  Polyline m_line;
};

struct MeanGrey {
  long sum = 0;
  int count = 0;
  void add(const unsigned char* pixel) {
    sum += pixel[0];
    ++count;
  }
  double value() const { return count ? static_cast<double>(sum) / count : 0.0; }
};

// The output also carries the responses that the parallel-wire pass draws beside the wire, and the
// removal fills from that picture; so the fill is judged against its own surroundings (4 to 14
// pixels from the wire, where those drawings lie too), not against the photo without the wire.
TEST_P(TapRemoval, FillsTheMarkedBandOnlyWhenAsked) {
  const std::unique_ptr<SyntheticWirePhoto> drawn = makePhoto();
  const std::unique_ptr<SyntheticWirePhoto> selected = makePhoto();
  const std::unique_ptr<SyntheticWirePhoto> removed = makePhoto();
  tap(*selected, false);
  tap(*removed, true);

  int bandPixels = 0;
  float bandReach = 0.0f;
  int keptWire = 0;
  int opaqueMissing = 0;
  int changedFarAway = 0;
  MeanGrey wire;
  MeanGrey fill;
  MeanGrey surroundings;
  for (int y = 0; y < KTapImageHeight; ++y) {
    for (int x = 0; x < KTapImageWidth; ++x) {
      const unsigned char* d = drawn->indexer()(x, y);
      const unsigned char* s = selected->indexer()(x, y);
      const unsigned char* r = removed->indexer()(x, y);
      const float distance = distanceToPolyline({x + 0.5f, y + 0.5f}, m_line);
      if (s[3] < 250) {
        ++bandPixels;
        bandReach = std::max(bandReach, distance);
        keptWire += std::equal(s, s + 3, d);
        opaqueMissing += r[3] != 255;
        wire.add(s);
        fill.add(r);
        continue;
      }
      if (distance >= 4.0f && distance <= 14.0f) surroundings.add(r);
      if (distance > 4.0f + KFeatherReach) changedFarAway += !std::equal(s, s + 4, r);
    }
  }
  std::printf("%s: band of %d pixels, mean grey of the wire %.1f, of the fill %.1f, around it %.1f\n",
              GetParam().name, bandPixels, wire.value(), fill.value(), surroundings.value());
  ASSERT_GT(bandPixels, 500);
  // The band hugs the wire, so the far-away check covers everything beyond the feather.
  EXPECT_LE(bandReach, 4.0f);
  // Without removal the band is only marked: the wire is still in the photo.
  EXPECT_EQ(keptWire, bandPixels);
  EXPECT_GT(surroundings.value() - wire.value(), 40.0);
  // With removal the band is opaque and as light as what surrounds it.
  EXPECT_EQ(opaqueMissing, 0);
  EXPECT_NEAR(fill.value(), surroundings.value(), 15.0);
  EXPECT_EQ(changedFarAway, 0);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, TapRemoval,
                         allBackgrounds(), backgroundName);

}  // namespace
}  // namespace FindWires
