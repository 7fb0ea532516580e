// The brush preview following size, hardness and opacity, and the value bubble.
#include "Retouch/Sources/Controls/BrushRadiusCirclePanel.h"
#include "Retouch/Sources/Controls/SliderValuePopupView.h"

#include "BrushPanelsSnapshot.h"
#include "BrushRadiusCirclePanelTestApi.h"
#include "GoldenImage.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <array>

namespace brush_preview_test {

class BrushRadiusCirclePanelTest : public ::testing::Test {
 protected:
  // Every test here first needs the bundle's softness image smooth_0 to load, and SetUp asserts it
  // so that a missing bundle fails at this point and not later inside a drawing.
  void SetUp() override { ASSERT_TRUE(ui::Image::imageNamed("smooth_0")) << "the bundle's images"; }
  testsupport::VirtualMainRunLoop runLoop;
};

TEST_F(BrushRadiusCirclePanelTest, RingAndDiscFollowTheSizeCentredOnPhoneAndTabletPreviews) {
  struct Case {
    double side;  // 163 on a 375-point phone, 175 on a tablet
    float size;
    // These are the expected ring and disc diameters. The ring is the size with its fraction
    // dropped, so 51.9 gives 51.
    double ring, disc;
  };
  // The disc is narrower than the ring: by 4 at sizes 50 and 120, by 3 at 51, and at a size of 3
  // points or less it is 0.
  const Case cases[] = {
      {163, 50, 50, 46}, {163, 51, 51, 48}, {175, 50, 50, 46}, {175, 51.9f, 51, 48},
      {175, 120, 120, 116},
      // Below 4 points there is no disc, and nothing negative reaches the view layer.
      {163, 3, 3, 0}, {163, 2, 2, 0}, {163, 0, 0, 0},
  };
  for (const Case& c : cases) {
    BrushRadiusCirclePanel preview({0, 0, c.side, c.side}, 32);
    BrushRadiusCirclePanelTestApi api(preview);
    preview.setCircleSize(c.size, BrushRadiusCirclePanel::kSizeParameter);
    // Both circles are centred, with the origin at (side − diameter) / 2. Side 163 and ring 50
    // therefore expect 56.5, a half-point origin that is not rounded.
    EXPECT_EQ(api.ring().frame(), (ui::Rect{(c.side - c.ring) / 2, (c.side - c.ring) / 2, c.ring, c.ring}))
        << c.side << " / " << c.size;
    EXPECT_EQ(api.ring().layer().cornerRadius(), c.ring / 2);
    EXPECT_EQ(api.disc().frame(), (ui::Rect{(c.side - c.disc) / 2, (c.side - c.disc) / 2, c.disc, c.disc}))
        << c.side << " / " << c.size;
    EXPECT_EQ(api.disc().layer().cornerRadius(), c.disc / 2);
    // Only the picture's existence is checked, so every case, the zero-sized ones included, must
    // draw at scale 2.
    EXPECT_TRUE(brushpanelstest::snapshotAtScale(preview, 2)) << "drawn without complaint";
  }
}

TEST_F(BrushRadiusCirclePanelTest, HardnessSetsTheSoftnessLayersAndOpacityTheDisc) {
  BrushRadiusCirclePanel preview({0, 0, 163, 163}, 32);
  BrushRadiusCirclePanelTestApi api(preview);
  // The first three expectations agree with hardness h giving h, h / 0.75 and h / 0.65. At the
  // start h is 0.5, and the same rule gives 0.2, about 0.267 and about 0.308 below.
  const std::array<double, 5> startAlphas = {0.5, 50.0 / 75, 50.0 / 65, 1, 1};
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(api.softnessLayer(i).alpha(), startAlphas[i], 1e-6) << i;
  EXPECT_EQ(api.disc().alpha(), 0.5);
  EXPECT_EQ(api.ring().frame().size.width, 50);

  preview.setCircleSize(0.2f, BrushRadiusCirclePanel::kHardnessParameter);
  const std::array<double, 5> expected = {0.2, 0.267, 0.308, 0.8, 1};
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(api.softnessLayer(i).alpha(), expected[i], 0.0005) << i;
  preview.setCircleSize(1, BrushRadiusCirclePanel::kHardnessParameter);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(api.softnessLayer(i).alpha(), 1) << "a hard brush shows every layer";

  preview.setCircleSize(0, BrushRadiusCirclePanel::kOpacityParameter);
  EXPECT_EQ(api.disc().alpha(), 0);
  EXPECT_EQ(api.ring().alpha(), 1) << "the ring stays";
  EXPECT_FALSE(api.ring().isHidden());

  const ui::Rect ringBefore = api.ring().frame();
  // Neither of these two ids is expected to match a parameter: the ring keeps its frame and the
  // disc keeps its zero alpha.
  preview.setCircleSize(80, 3);
  preview.setCircleSize(80, -1);
  EXPECT_EQ(api.ring().frame(), ringBefore) << "other ids are ignored";
  EXPECT_EQ(api.disc().alpha(), 0);
}

// Size 90, hardness 0.2 and opacity 0.7, drawn at scale 2, must match the stored reference image.
TEST_F(BrushRadiusCirclePanelTest, ASoftHalfOpaqueBrushOnThePhonePreview) {
  BrushRadiusCirclePanel preview({0, 0, 163, 163}, 32);
  preview.setCircleSize(90, BrushRadiusCirclePanel::kSizeParameter);
  preview.setCircleSize(0.2f, BrushRadiusCirclePanel::kHardnessParameter);
  preview.setCircleSize(0.7f, BrushRadiusCirclePanel::kOpacityParameter);
  const auto picture = brushpanelstest::snapshotAtScale(preview, 2);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(uitest::matchesGoldenImage(*picture, "brush_radius_preview_soft"));
}

// The fixture has the same name as the view it tests, so the tests below reach the view as
// ::SliderValuePopupView.
class SliderValuePopupView : public ::testing::Test {
 protected:
  testsupport::VirtualMainRunLoop runLoop;
};

TEST_F(SliderValuePopupView, ShowsTheWholePartOfTheValue) {
  ::SliderValuePopupView bubble({100, 0, 30, 30}, {0, 0, 200, 30});
  EXPECT_EQ(bubble.sliderSize(), (ui::Rect{0, 0, 200, 30}));
  // The text keeps the whole part and drops the fraction toward zero: -12.9 shows -12 and -0.7
  // shows 0 with no sign. value() keeps the number exactly as it was set.
  const std::pair<float, const char*> cases[] = {{42.7f, "42"}, {-0.7f, "0"}, {-12.9f, "-12"}, {50, "50"}};
  for (const auto& [value, text] : cases) {
    bubble.setValue(value);
    EXPECT_EQ(bubble.text(), text) << value;
    EXPECT_EQ(bubble.value(), value);
  }
}

TEST_F(SliderValuePopupView, TheGreenBubblePointsDownAtTheThumb) {
  ::SliderValuePopupView bubble({0, 0, 30, 30}, {0, 0, 200, 30});
  bubble.setValue(42.7f);
  const auto picture = brushpanelstest::snapshotAtScale(bubble, 2);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(uitest::matchesGoldenImage(*picture, "slider_value_popup_42"));
}

}  // namespace brush_preview_test
