// Layers on screen: a shape layer's stroke growing with its animated end, and a backdrop that
// blurs and darkens what lies behind it.
#include "ApplicationFixture.h"

#include "platform/ui/ShapeLayer.h"

#include <algorithm>

namespace {

using ui::Color;
using uitest::ApplicationTest;

TEST_F(ApplicationTest, AStrokeGrowsWithItsEndAndABackdropBlursAndDarkensWhatIsBehind) {
  ui::Window& window = openWindow({160, 100});
  window.rootLayer().setBackgroundColor(Color::white());
  // Black stripes 5 wide every 10 points over white have a mean red of about 128, so blurring them
  // gives an even grey.
  for (double x = 0; x < 160; x += 10) {
    ui::Layer* stripe = window.rootLayer().addSublayer(std::make_unique<ui::Layer>());
    stripe->setFrame({x, 0, 5, 60});
    stripe->setBackgroundColor(Color::black());
  }
  ui::Layer* backdrop = window.rootLayer().addSublayer(std::make_unique<ui::Layer>());
  backdrop->setFrame({20, 10, 60, 40});
  backdrop->setBackdropBlurRadius(6);
  // The half-black tint halves the blurred grey again, to about 64 in red.
  backdrop->setBackgroundColor(Color::black().withAlpha(0.5));

  auto shape = std::make_unique<ui::ShapeLayer>();
  shape->setFrame({0, 60, 160, 40});
  shape->setPath(ui::Path::line({10, 20}, {150, 20}));
  shape->setStrokeColor(Color::rgb(0, 199, 140, 0.5));
  shape->setLineWidth(10);
  shape->setLineCap(ui::LineCap::Round);
  // The stroke end runs from 0 to 1 over 0.75 s. At 0.375 s it is half way, so the stroke of the
  // 140 long line from x 10 ends at x 80, past which the round cap adds 5.
  shape->addAnimation("strokeEnd", ui::LayerAnimation::basic(ui::LayerProperty::StrokeEnd, 0.0, 1.0, 0.75));
  window.rootLayer().addSublayer(std::move(shape));

  clock.advance(0.375);
  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  frame->writePNG(outputPath("layers.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "layers"));

  auto red = [&](int x, int y) { return int(frame->pixel(x, y)[0]); };
  // x 102 lies in the stripe from 100 to 105 and x 107 in the white after it, both outside the
  // backdrop's 20 to 80.
  EXPECT_EQ(red(102, 30), 0) << "stripes outside the backdrop stay sharp";
  EXPECT_EQ(red(107, 30), 255);
  int darkest = 255, lightest = 0, sum = 0;
  // The 40 samples from 30 to 70 span four whole stripe periods, all inside the backdrop.
  for (int x = 30; x < 70; ++x) {
    darkest = std::min(darkest, red(x, 30)), lightest = std::max(lightest, red(x, 30)), sum += red(x, 30);
  }
  EXPECT_LT(lightest - darkest, 40) << "blurred: sharp stripes under a half-black tint would differ by 128";
  EXPECT_NEAR(sum / 40, 64, 16) << "half the stripes' mean brightness";

  auto strokeAt = [&](int x) {
    const auto p = frame->pixel(x, 80);
    // The half-green stroke raises green about 100 above red over both white and black, so a
    // margin of 50 tells it apart from the background.
    return p[1] > p[0] + 50;
  };
  EXPECT_TRUE(strokeAt(20));
  EXPECT_TRUE(strokeAt(75)) << "half way the stroke reaches x = 80";
  EXPECT_FALSE(strokeAt(90));
  EXPECT_FALSE(strokeAt(145));
  // At 0.875 s the 0.75 s animation is over, and the whole path is stroked.
  clock.advance(0.5);
  window.render();
  EXPECT_GT(window.readPixels()->pixel(145, 80)[1], window.readPixels()->pixel(145, 80)[0] + 50) << "whole once ended";
}

}  // namespace
