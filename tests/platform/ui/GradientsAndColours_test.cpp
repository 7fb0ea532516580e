// Colours by hue, saturation and brightness both ways, the linear gradient layer's pixels along its
// axis, and a navigation controller showing a bar of its maker's kind.
#include "platform/ui/GradientLayer.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

#include <array>

namespace gradients_and_colours_test {
namespace {

TEST(ColourHSB, ConvertsBothWaysAtThePrimariesGreysAndBetween) {
  struct Case {
    ui::Color rgb;
    ui::HSBColor hsb;
  };
  // Hue is a fraction of a full turn, counted in sixths. For example, 0.2 0.4 0.3 has brightness
  // max = 0.4 and saturation (0.4 − 0.2) / 0.4 = 0.5. Green is largest, so hue = (2 + (0.3 − 0.2)
  // / 0.2) / 6 = 5/12. Greys and black have saturation 0 and are expected with hue 0.
  const Case cases[] = {
      {{1, 0, 0, 1}, {0, 1, 1, 1}},          {{1, 1, 0, 1}, {1.0 / 6, 1, 1, 1}},
      {{0, 1, 0, 0.5}, {2.0 / 6, 1, 1, 0.5}}, {{0, 1, 1, 1}, {3.0 / 6, 1, 1, 1}},
      {{0, 0, 1, 1}, {4.0 / 6, 1, 1, 1}},    {{1, 0, 1, 1}, {5.0 / 6, 1, 1, 1}},
      {{0.5, 0.25, 0.25, 1}, {0, 0.5, 0.5, 1}}, {{0.2, 0.4, 0.3, 1}, {5.0 / 12, 0.5, 0.4, 1}},
      {{0.5, 0.5, 0.5, 1}, {0, 0, 0.5, 1}},  {{0, 0, 0, 1}, {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    const ui::HSBColor hsb = c.rgb.toHSB();
    EXPECT_NEAR(hsb.hue, c.hsb.hue, 1e-9) << c.rgb.red << "," << c.rgb.green << "," << c.rgb.blue;
    EXPECT_NEAR(hsb.saturation, c.hsb.saturation, 1e-9);
    EXPECT_NEAR(hsb.brightness, c.hsb.brightness, 1e-9);
    // Alpha is compared exactly: both conversions pass it through unchanged.
    EXPECT_EQ(hsb.alpha, c.hsb.alpha);
    const ui::Color back = ui::Color::hsb(c.hsb.hue, c.hsb.saturation, c.hsb.brightness, c.hsb.alpha);
    EXPECT_NEAR(back.red, c.rgb.red, 1e-9);
    EXPECT_NEAR(back.green, c.rgb.green, 1e-9);
    EXPECT_NEAR(back.blue, c.rgb.blue, 1e-9);
    EXPECT_EQ(back.alpha, c.rgb.alpha);
  }
}

TEST(ColourHSB, AHueOfOneOrMoreWrapsRoundAndOutOfRangeComponentsAreClamped) {
  // A hue of 1 is one full turn, the same red as 0. A hue of 1 + 4/6 lands on blue. A saturation
  // of 2 and a brightness of 1.5 clamp to 1.
  EXPECT_EQ(ui::Color::hsb(1, 1, 1), ui::Color::hsb(0, 1, 1));
  const ui::Color wrapped = ui::Color::hsb(1 + 4.0 / 6, 1, 1);
  EXPECT_NEAR(wrapped.blue, 1, 1e-9);
  EXPECT_NEAR(wrapped.red, 0, 1e-9);
  EXPECT_EQ(ui::Color::hsb(0, 2, 1.5), ui::Color::hsb(0, 1, 1));
}

class GradientLayerPixels : public ::testing::Test {
 protected:
  // Every test starts with a 100 by 20 layer.
  GradientLayerPixels() { layer.setBounds({0, 0, 100, 20}); }
  std::array<uint8_t, 4> pixelAt(int x, int y) {
    // The backing picture has a margin of image.inset pixels around the bounds, so pixelAt adds
    // it. The tests can then use coordinates inside the layer's bounds.
    const ui::Layer::BackingImage& image = layer.backingImage(1);
    return image.picture->pixel(x + int(image.inset), y + int(image.inset));
  }
  ui::GradientLayer layer;
};

TEST_F(GradientLayerPixels, RunsDownTheMiddleByDefaultAndAlongTheGivenAxis) {
  layer.setColors({ui::Color::rgb(255, 0, 0), ui::Color::rgb(0, 0, 255)});
  // With no points set, the gradient runs from top (red at row 0) to bottom (blue at row 19).
  EXPECT_GT(pixelAt(50, 0)[0], 240);
  EXPECT_GT(pixelAt(50, 19)[2], 240);

  layer.setStartPoint({0, 0.5});
  layer.setEndPoint({1, 0.5});
  EXPECT_GT(pixelAt(0, 10)[0], 250) << "red at the start";
  EXPECT_GT(pixelAt(99, 10)[2], 250) << "blue at the end";
  // Horizontally, x = 50 is half of the 100 width, so red and blue are each about 255 / 2.
  EXPECT_NEAR(pixelAt(50, 3)[0], 127, 3) << "half way";
  EXPECT_NEAR(pixelAt(50, 3)[2], 127, 3);
}

TEST_F(GradientLayerPixels, LocationsPlaceTheStopsAndTheEndColoursContinue) {
  layer.setColors({ui::Color::black(), ui::Color::white()});
  // The stops sit at x = 25 and x = 75. x = 10 lies before the first stop and keeps pure black. x
  // = 90 lies past the last stop and keeps pure white. x = 50 lies midway between them and is half
  // grey.
  layer.setLocations({0.25, 0.75});
  layer.setStartPoint({0, 0});
  layer.setEndPoint({1, 0});
  EXPECT_EQ(pixelAt(10, 5)[0], 0) << "black before the first stop";
  EXPECT_EQ(pixelAt(90, 5)[0], 255) << "white after the last";
  EXPECT_NEAR(pixelAt(50, 5)[0], 127, 3);
  EXPECT_EQ(pixelAt(90, 5)[3], 255);

  // One location for two colours does not match, so the colours spread over 0..1 instead. x = 10
  // is then about 10% of 255, roughly 26.
  layer.setLocations({0.5});
  EXPECT_NEAR(pixelAt(50, 5)[0], 127, 3) << "a count unlike the colours' spreads them evenly";
  EXPECT_LT(pixelAt(10, 5)[0], 40);
}

TEST_F(GradientLayerPixels, WithoutColoursTheLayerShowsNothingOfItsOwn) {
  // With no colours set, every pixel stays fully transparent.
  EXPECT_EQ(pixelAt(50, 10)[3], 0);
  layer.setColors({ui::Color::rgb(0, 255, 0, 0.5)});
  // One colour fills the whole layer. Its alpha of 0.5 becomes about 128, and green 255 stored
  // premultiplied also becomes about 128.
  EXPECT_NEAR(pixelAt(5, 5)[3], 128, 1) << "one colour fills";
  EXPECT_NEAR(pixelAt(95, 15)[1], 128, 1) << "premultiplied";
}

// The subclass adds nothing. It exists only so dynamic_cast can show that the bar came from the
// maker.
class TaggedBar : public ui::NavigationBar {
 public:
  using ui::NavigationBar::NavigationBar;
};

TEST(NavigationBarMaker, TheControllerShowsTheMadeBarAcrossItsTop) {
  ui::Rect madeWith;
  ui::NavigationController navigation(
      [&](const ui::Rect& frame) {
        // The maker records the frame it was given, so the test can check that its height is the
        // bar's standard height.
        madeWith = frame;
        return std::make_unique<TaggedBar>(frame);
      },
      std::make_unique<ui::ViewController>());
  ui::NavigationBar& bar = navigation.navigationBar();
  EXPECT_NE(dynamic_cast<TaggedBar*>(&bar), nullptr);
  EXPECT_EQ(madeWith.size.height, ui::NavigationBar::kHeight);
  navigation.view().setFrame({0, 0, 500, 300});
  navigation.view().layoutIfNeeded();
  // After layout, the bar spans the controller view's full width of 500 along its top edge.
  EXPECT_EQ(bar.frame(), ui::Rect(0, 0, 500, ui::NavigationBar::kHeight));
  EXPECT_EQ(bar.superview(), &navigation.view());

  // Without a maker, the controller builds a plain bar of its own.
  ui::NavigationController standard(std::make_unique<ui::ViewController>());
  EXPECT_EQ(dynamic_cast<TaggedBar*>(&standard.navigationBar()), nullptr);
}

}  // namespace
}  // namespace gradients_and_colours_test
