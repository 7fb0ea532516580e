// The GrabCut selection refinement driver.
#include "algotest/algorithms/selection/CGrabCutAlgorithm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ProgressRecorder.h"
#include "SelectionImageFixtures.h"
#include "algotest/algorithms/selection/GCMask.h"

namespace image_algorithm {
namespace {

using image::testing::makeImage;

// A dark disc on a light background; pixels within selectedRadius of the centre are selected.
std::unique_ptr<image::CImage> discScene(int width, int height, double cx, double cy, double objectRadius,
                                         double selectedRadius) {
  // makeImage builds the image from a per-pixel callback that returns RGBA bytes.
  return makeImage(width, height, [=](int x, int y) -> std::array<unsigned char, 4> {
    const double distance = std::hypot(x - cx, y - cy);
    // A selectedRadius of 0 selects only a pixel exactly on the centre, and a negative radius
    // selects nothing.
    const unsigned char alpha = distance <= selectedRadius ? image::CImage::kSelectedAlpha : image::CImage::kUnselectedAlpha;
    return distance <= objectRadius ? std::array<unsigned char, 4>{40, 30, 20, alpha}
                                    : std::array<unsigned char, 4>{220, 230, 210, alpha};
  });
}

TEST(CGrabCutAlgorithmTest, TheSettingsTableHoldsItsDefaultsAndCanBeReplaced) {
  CGrabCutAlgorithm algorithm;
  // Keys carry a bracketed order prefix, and the whole table is compared at once, values included
  // as strings.
  const algotest::CParametrizedAlgorithm::Settings expected = {
      {"[01]Implementation", "Native|OpenCV"}, {"[02]Sigma", "0.5"},           {"[03]K", "500"},
      {"[04]Min", "50"},                       {"[05]Max Difference", "4"},    {"[06]Use Edges", "true"},
      {"[07]Edge Sensitivity", "1"},           {"[08]Resample Image", "true"}, {"[09]Use Patches", "false"},
      {"[10]Min.Distance", "2100000"},         {"[11]Use Smooth", "true"},     {"[12]Max Ribbing", "255"},
      {"[13]Use Skeleton", "true"},            {"[14]Use Segments", "false"},
  };
  EXPECT_EQ(algorithm.getParameters(), expected);
  // setParameters replaces the table rather than merging into it: afterwards only the one key
  // given is left.
  algorithm.setParameters({{"[02]Sigma", "0.8"}});
  EXPECT_EQ(algorithm.getParameters(), (algotest::CParametrizedAlgorithm::Settings{{"[02]Sigma", "0.8"}}));
}

TEST(CGrabCutAlgorithmTest, AMaskWithoutSureBackgroundIsNotSegmented) {
  const auto image = discScene(20, 20, 10, 10, 5, 0);
  std::vector<unsigned char> mask(400, GCMask::kProbableForeground);
  mask[0] = GCMask::kSureForeground;
  mask[1] = GCMask::kProbableBackground;
  const std::vector<unsigned char> before = mask;
  // The overload that takes a label mask refines that mask in place. Here there is no
  // sure-background sample, so the mask must come back untouched.
  CGrabCutAlgorithm().Run(image.get(), mask.data());
  EXPECT_EQ(mask, before);

  mask[2] = GCMask::kSureBackground;  // now the background colour model has a sample
  CGrabCutAlgorithm().Run(image.get(), mask.data());
  EXPECT_NE(mask, before);
  // The disc centre (10, 10) lies inside the radius-5 object and becomes probable foreground; the
  // corner (19, 19) lies on the light background and becomes probable background.
  EXPECT_EQ(mask[10 * 20 + 10], GCMask::kProbableForeground);
  EXPECT_EQ(mask[19 * 20 + 19], GCMask::kProbableBackground);
}

TEST(CGrabCutAlgorithmTest, ASelectionFillingItsBoxComesBackWhole) {
  auto image = discScene(50, 40, 20, 20, 6, 0);
  for (int y = 10; y < 30; ++y) {
    for (int x = 8; x < 36; ++x) {
      // Alpha 100 marks the box 8..35 x 10..29 as selected, and it covers the dark disc.
      image->pixel(x, y)[3] = 100;
    }
  }
  CGrabCutAlgorithm algorithm;
  // With the last argument true, Run writes its result into the image's alpha and returns null.
  const auto returned = algorithm.Run(image.get(), true, false, 0.5f, 50, 10, false, true, 400, 1, 1, false, 1000,
                                      false, true, false, true);
  EXPECT_EQ(returned, nullptr);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 50; ++x) {
      const bool inBox = x >= 8 && x < 36 && y >= 10 && y < 30;
      // The whole box ends at alpha 128, the value the CImage tests treat as selected, and
      // everything outside at 255, so nothing inside the box is dropped.
      EXPECT_EQ(image->pixel(x, y)[3], inBox ? 128 : 255) << x << "," << y;
    }
  }
}

TEST(CGrabCutAlgorithmTest, WithoutExpandTheResultIsTheEnlargedSelectionBox) {
  // 900 pixels wide: reduced by 3. The selection's box starts at (101, 52), not on a block edge.
  const auto image = discScene(900, 300, 160, 111, 30, 59);
  CGrabCutAlgorithm algorithm;
  const auto result =
      algorithm.Run(image.get(), true, false, 0.5f, 50, 10, false, true, 400, 1, 1, false, 1000, false, true, false, false);
  ASSERT_NE(result, nullptr);
  // The selection spans 160 +/- 59 by 111 +/- 59, that is x 101..219 and y 52..170, so the result
  // is exactly that box, 119 x 119.
  ASSERT_EQ(result->getWidth(), 219 - 101 + 1);
  ASSERT_EQ(result->getHeight(), 170 - 52 + 1);
  for (int y = 0; y < result->getHeight(); ++y) {
    for (int x = 0; x < result->getWidth(); ++x) {
      // Result coordinates map back to the image by adding the box origin (101, 52).
      const double distance = std::hypot(101 + x - 160, 52 + y - 111);
      // Inside the object well away from its edge: selected; beyond a reduced block: not.
      if (distance < 30 - 4) {
        EXPECT_EQ(result->pixel(x, y)[3], 255) << x << "," << y;
      } else if (distance > 30 + 4) {
        // The returned image uses 255 for selected and 0 for unselected, unlike the 128 / 255
        // convention of the input.
        EXPECT_EQ(result->pixel(x, y)[3], 0) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(image->pixel(160, 111)[3], image::CImage::kSelectedAlpha);  // the image itself is untouched
}

TEST(CGrabCutAlgorithmTest, NothingSelectedGivesNoResultAndChangesNothing) {
  // A radius of -1 means no pixel is selected.
  auto image = discScene(30, 30, 15, 15, 5, -1);
  CGrabCutAlgorithm algorithm;
  // With no selection there is no result image.
  EXPECT_EQ(algorithm.ImplementedAlgorithm(image.get()), nullptr);
  const auto result = makeImage(4, 4, [](int, int) -> std::array<unsigned char, 4> { return {0, 0, 0, 255}; });
  // Expanding even an opaque 4 x 4 result onto an unselected image must leave every alpha at 255.
  algorithm.ExpandSelection(result.get(), image.get());
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      EXPECT_EQ(image->pixel(x, y)[3], 255);
    }
  }
}

}  // namespace
}  // namespace image_algorithm
