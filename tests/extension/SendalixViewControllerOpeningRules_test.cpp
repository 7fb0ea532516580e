// The plug-in's opening rule: by the machine's physical memory, which photos are edited from the full-size file and which at display size.
#include <gtest/gtest.h>

#include "extension/SendalixMegapixelLimit.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"

namespace {

// Builds a property dictionary that holds only the pixel width and height, which are the two
// values each case here gives the opening rule.
platform::PropertyList sendalixOpeningRulesPhoto(int width, int height) {
  platform::PropertyList properties = platform::PropertyList::dictionary();
  properties.set(ImageMetaDataKeys::KPixelWidth, platform::PropertyList::integer(width));
  properties.set(ImageMetaDataKeys::KPixelHeight, platform::PropertyList::integer(height));
  return properties;
}

TEST(SendalixViewControllerOpeningRules, MegapixelRuleByPhysicalMemory) {
  struct Case {
    uint64_t memory;
    int width, height;
    bool displaySize;
  };
  // The two memory sizes lie on either side of 2,000,000,000 bytes, so each case checks which
  // limit the boundary gives. The case comments show a limit of 12 million pixels below it and 16
  // million at it. For example, 4032 x 3024 = 12,192,768 is over 12 and opens at display size,
  // while 4000 x 4000 = 16,000,000 is not over 16.
  constexpr uint64_t KBelow = 1'999'999'999, KAt = 2'000'000'000;
  const Case cases[] = {
      {KBelow, 4032, 3024, true},   // 12.19 million pixels over 12
      {KBelow, 4000, 3000, false},  // exactly 12.0 million: not over
      {KAt, 4032, 3024, false},
      {KAt, 4000, 3000, false},
      {KAt, 5000, 3300, true},  // 16.5 million over 16
      {KAt, 4000, 4000, false},
      {0, 1, 1, false},
  };
  for (const Case& c : cases) {
    const float limit = sendalix::megapixelLimitForPhysicalMemory(c.memory);
    // The failure message includes the computed limit, so a wrong threshold can be told apart from
    // a wrong comparison.
    EXPECT_EQ(sendalix::editsDisplaySize(sendalixOpeningRulesPhoto(c.width, c.height), limit), c.displaySize)
        << c.width << " x " << c.height << " with " << c.memory << " bytes (limit " << limit << ")";
  }
}

TEST(SendalixViewControllerOpeningRules, PropertiesWithoutPixelDimensionsTakeTheFullSizeFile) {
  platform::PropertyList onlyWidth = platform::PropertyList::dictionary();
  onlyWidth.set(ImageMetaDataKeys::KPixelWidth, platform::PropertyList::integer(100000));
  for (const platform::PropertyList& properties : {platform::PropertyList::dictionary(), onlyWidth}) {
    // If either dimension is missing, the pixel count is 0. Even a photo 100000 pixels wide then
    // stays under the smallest limit and opens from the full-size file.
    EXPECT_EQ(sendalix::megapixelsOf(properties), 0.0);
    EXPECT_FALSE(sendalix::editsDisplaySize(properties, sendalix::KSmallMegapixelLimit));
  }
}

}  // namespace
