// Layers drawn apart as one picture: sublayers cut to a rounded outline, and a translucent panel
// that fades as a whole.
#include "ApplicationFixture.h"

namespace {

using ui::Color;
using uitest::ApplicationTest;

ui::Layer* addLayer(ui::Layer& superlayer, const ui::Rect& frame, const Color& colour) {
  ui::Layer* layer = superlayer.addSublayer(std::make_unique<ui::Layer>());
  layer->setFrame(frame);
  layer->setBackgroundColor(colour);
  return layer;
}

TEST_F(ApplicationTest, SublayersAreCutToTheRoundedOutlineAndATranslucentPanelFadesAsOnePicture) {
  ui::Window& window = openWindow({200, 100});
  window.rootLayer().setBackgroundColor(Color::white());
  // Left: a rounded card masking a red square that overhangs it on every side.
  ui::Layer* card = addLayer(window.rootLayer(), {20, 20, 60, 60}, Color::rgb(35, 40, 53));
  card->setCornerRadius(20);
  card->setMasksToBounds(true);
  addLayer(*card, {-10, -10, 80, 50}, Color::rgb(255, 0, 0));
  // Right: a half-faded panel whose blue and green squares overlap.
  ui::Layer* panel = addLayer(window.rootLayer(), {110, 20, 70, 60}, Color::clear());
  panel->setOpacity(0.5);
  addLayer(*panel, {0, 0, 40, 40}, Color::rgb(0, 0, 255));
  addLayer(*panel, {30, 20, 40, 40}, Color::rgb(0, 255, 0));
  window.render();
  const std::shared_ptr<platform::PlatformImage> frame = window.readPixels();
  frame->writePNG(outputPath("layer_groups.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "layer_groups"));

  auto rgb = [&](int x, int y) {
    const auto p = frame->pixel(x, y);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(rgb(22, 22), (std::array<int, 3>{255, 255, 255})) << "the overhang is cut at the rounded corner";
  EXPECT_EQ(rgb(15, 40), (std::array<int, 3>{255, 255, 255})) << "and beside the card";
  EXPECT_EQ(rgb(50, 30), (std::array<int, 3>{255, 0, 0})) << "the square inside the card";
  EXPECT_EQ(rgb(50, 70), (std::array<int, 3>{35, 40, 53})) << "the card below the square";
  // Where the squares overlap the panel shows green alone at half opacity: the blue beneath is
  // covered within the panel before it fades.
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_NEAR(rgb(145, 50)[channel], (std::array<int, 3>{128, 255, 128})[channel], 2) << channel;
    EXPECT_NEAR(rgb(115, 25)[channel], (std::array<int, 3>{128, 128, 255})[channel], 2) << channel;
  }
}

}  // namespace
