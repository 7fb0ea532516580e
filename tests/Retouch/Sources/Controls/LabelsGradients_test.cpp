// The gradient views' pixels: the brightness bar, the colour fading to transparent in each
// direction, and the view over the UI layer's gradient layer.
#include "LabelsPixels.h"
#include "Retouch/Sources/Controls/AlphaGradientView.h"
#include "Retouch/Sources/Controls/GradientView.h"
#include "Retouch/Sources/Controls/GradientViewQuick.h"

#include <gtest/gtest.h>

namespace labels_gradients_test {
namespace {

using labels_test::LabelsPicture;

// Draws each gradient view through LabelsPicture and reads premultiplied RGBA pixels at chosen
// points. GradientView paints nothing until setupGradient runs, and the gradient is fixed at that
// call: a bar that runs from the colour's hue at full brightness to black across a 300 x 60 region
// of the frame. AlphaGradientView is checked in four directions by a parameterised suite in which
// each case names a solid pixel and a clear pixel, and its gradient alpha replaces the colour's
// own alpha. GradientViewQuick is checked by setting colours directly on its gradient layer.
TEST(GradientView, RunsFromTheHueAtFullBrightnessToBlackAcrossTheBarOnly) {
  GradientView view({0, 0, 320, 70});
  // Hue one third is green, so channel 1 carries the gradient; the brightness of 0.3 is the
  // colour's own, and the left edge must ignore it.
  view.setTheColor(ui::Color::hsb(1.0 / 3, 1, 0.3));
  EXPECT_EQ(LabelsPicture(view).at(10, 10)[3], 0) << "nothing before the gradient is set up";

  view.setupGradient();
  const LabelsPicture picture(view);
  const auto left = picture.at(0, 30);
  EXPECT_GT(left[1], 250) << "full brightness, not the colour's own";
  EXPECT_LT(left[0], 5);
  EXPECT_EQ(left[3], 255);
  // At x = 150 of a 300-point bar, green should sit near 255 / 2, which is about 127.
  EXPECT_NEAR(picture.at(150, 30)[1], 127, 3) << "half way";
  // (299, 59) is the last pixel inside the 300 x 60 bar; the frame is 320 x 70, so the pixels past
  // the bar stay transparent.
  EXPECT_LT(picture.at(299, 59)[1], 3) << "black at the right end";
  EXPECT_EQ(picture.at(299, 59)[3], 255);
  EXPECT_EQ(picture.at(305, 30)[3], 0) << "not extended past its end";
  EXPECT_EQ(picture.at(100, 65)[3], 0) << "clipped to the bar's height";
}

TEST(GradientView, SettingTheColourAloneKeepsTheGradientUntilItIsSetUpAgain) {
  GradientView view({0, 0, 300, 60});
  view.setTheColor(ui::Color::rgb(255, 0, 0));
  view.setupGradient();
  // Changing the colour and redrawing still gives red at the left edge, because a new colour
  // reaches the gradient only through setupGradient.
  view.setTheColor(ui::Color::rgb(0, 0, 255));
  view.setNeedsDisplay();
  EXPECT_GT(LabelsPicture(view).at(0, 0)[0], 250);
  view.setupGradient();
  EXPECT_GT(LabelsPicture(view).at(0, 0)[2], 250);
}

// One case of the direction suite: the value passed to setDirection and the two pixels expected at
// the ends of the gradient.
struct AlphaGradientDirection {
  int direction;
  // A pixel on the solid edge and one on the clear edge of a 40 x 20 view.
  int solidX, solidY, clearX, clearY;
};

class AlphaGradientDirections : public ::testing::TestWithParam<AlphaGradientDirection> {};

TEST_P(AlphaGradientDirections, SolidAtOneEdgeAndClearAtTheOpposite) {
  const AlphaGradientDirection c = GetParam();
  AlphaGradientView view({0, 0, 40, 20});
  view.setDirection(c.direction);
  const LabelsPicture picture(view);
  const auto solid = picture.at(c.solidX, c.solidY);
  EXPECT_GE(solid[3], 245) << "direction " << c.direction;
  EXPECT_NEAR(solid[0], 47, 2) << "the default grey";
  EXPECT_LE(picture.at(c.clearX, c.clearY)[3], 10);
  // The midpoint of the solid and clear pixels, for example (19, 10) for direction 2, should be
  // about half opaque, within 16 of 128.
  EXPECT_NEAR(picture.at((c.solidX + c.clearX) / 2, (c.solidY + c.clearY) / 2)[3], 128, 16) << "half way";
}

// Directions 0 and 1 run vertically, with 0 solid on the bottom row y = 19 and 1 solid on the top
// row. Directions 2 and 3 run horizontally, with 2 solid at x = 39 and 3 solid at x = 0.
INSTANTIATE_TEST_SUITE_P(Directions, AlphaGradientDirections,
                         ::testing::Values(AlphaGradientDirection{0, 20, 19, 20, 0},
                                           AlphaGradientDirection{1, 20, 0, 20, 19},
                                           AlphaGradientDirection{2, 39, 10, 0, 10},
                                           AlphaGradientDirection{3, 0, 10, 39, 10}));

TEST(AlphaGradientView, ADirectionOutsideTheFourKeepsTheAxisDrawnLast) {
  AlphaGradientView view({0, 0, 40, 20});
  view.setDirection(1);
  EXPECT_GE(LabelsPicture(view).at(20, 0)[3], 245);
  // After direction 1, the value 7 leaves the top-solid vertical gradient in place.
  view.setDirection(7);
  const LabelsPicture picture(view);
  EXPECT_GE(picture.at(20, 0)[3], 245) << "still solid at the top";
  EXPECT_LE(picture.at(20, 19)[3], 10);
}

TEST(AlphaGradientView, TheGradientAlphaDimsTheColourAndLeavesTheViewOpaque) {
  AlphaGradientView view({0, 0, 40, 20});
  // The colour's alpha of 0.2 should not survive. The gradient alpha of 0.5 gives premultiplied
  // blue and alpha near 0.5 x 255, about 127, within the 4 allowed around 124.
  view.setColor(ui::Color::rgb(0, 0, 255, 0.2));
  view.setGradientAlpha(0.5);
  EXPECT_EQ(view.alpha(), 1);
  EXPECT_FALSE(view.isUserInteractionEnabled());
  const auto solid = LabelsPicture(view).at(20, 19);
  EXPECT_NEAR(solid[3], 124, 4) << "the gradient alpha replaces the colour's own";
  EXPECT_NEAR(solid[2], 124, 4);
}

TEST(GradientViewQuick, ItsLayerIsTheGradientLayerAndDrawsIt) {
  GradientViewQuick view({0, 0, 10, 50});
  // White at the top and black at the bottom, read down the middle column x = 5.
  view.gradientLayer().setColors({ui::Color::white(), ui::Color::black()});
  const LabelsPicture picture(view);
  EXPECT_GT(picture.at(5, 0)[0], 245);
  EXPECT_LT(picture.at(5, 49)[0], 10);
}

}  // namespace
}  // namespace labels_gradients_test
