// The loupe panels: the zoom percentage and picture, the outline by radius, Cancel and Apply, the
// phone's rotation layouts, and how both look.
#include "Retouch/Sources/Controls/LoupeToolMenu.h"
#include "Retouch/Sources/Controls/LoupeToolMenuIPad.h"

#include "BrushPanelsSnapshot.h"
#include "GoldenImage.h"
#include "LoupeToolMenuTestApi.h"
#include "tests/support/ControlTouch.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace loupe_test {

using testsupport::touchControl;

// Serves as delegate for both panel kinds and records each Apply as a (zoom, radius) pair.
class LoupeRecorder : public LoupeViewDelegate, public LoupeViewIPadDelegate {
 public:
  void setValueLoupeZoom(float zoom, float radius) override { applied.emplace_back(zoom, radius); }
  std::vector<std::pair<float, float>> applied;
};

// Frames set through a centre carry rounding in their last bits.
::testing::AssertionResult loupeSameRect(const ui::Rect& actual, const ui::Rect& expected) {
  // Checks the four components in turn within 1e-9 and reports both rectangles at the first
  // mismatch.
  const double values[][2] = {{actual.minX(), expected.minX()},
                              {actual.minY(), expected.minY()},
                              {actual.size.width, expected.size.width},
                              {actual.size.height, expected.size.height}};
  for (const auto& v : values)
    if (std::fabs(v[0] - v[1]) > 1e-9)
      return ::testing::AssertionFailure() << "(" << actual.minX() << ", " << actual.minY() << ", " << actual.size.width
                                           << ", " << actual.size.height << ") instead of (" << expected.minX() << ", "
                                           << expected.minY() << ", " << expected.size.width << ", "
                                           << expected.size.height << ")";
  return ::testing::AssertionSuccess();
}

// A begin and an end touch at the same inner point make one full press.
void pressLoupeButton(ui::Button& button) {
  touchControl(button, ui::TouchPhase::Began, {5, 5});
  touchControl(button, ui::TouchPhase::Ended, {5, 5});
}

// The sample picture's side at a zoom and the outline's side at a radius, on both panels.
struct LoupeSizes {
  float value;
  const char* percent;
  double picture;  // the picture is 128 points square
  double phoneOutline, tabletOutline;
};
// The rows cover both ends of the slider range and one fractional value. The percentage is twice
// the value rounded, so 75.6 gives 151.2 and the text "151%". A value of 50 leaves the picture at
// its 128-point side.
const LoupeSizes kLoupeSizes[] = {
    {50, "100%", 128, 106, 150},
    {100, "200%", 128 + 32, 132, 187},
    {1, "2%", 128 - 31, 81, 114},
    {75.6f, "151%", 128 + 16, 119, 169},
    {25, "50%", 128 - 16, 93, 132},
};

// Shares its name with the panel class, so the tests name the panel as ::LoupeToolMenu. SetUp
// stops a test early when the bundle's images cannot be loaded.
class LoupeToolMenu : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ui::Image::imageNamed("test_backImage")) << "the bundle's images"; }
  testsupport::VirtualMainRunLoop runLoop;
  LoupeRecorder recorder;
};

// Reuses the phone fixture's setup for the tablet panel's tests.
class LoupeToolMenuIPad : public LoupeToolMenu {};

// Each row puts the same value into zoom and radius, so one table checks both sliders. The outline
// is centred at half the width and a third of the height, and the clip is inset 5 on each side. On
// the 375 by 667 phone, value 50 gives a 106-point outline at (134.5, 169.33) and a 96-point clip.
template <class Panel>
void expectLoupeSizes(Panel& panel, bool tablet) {
  LoupeToolMenuTestApi api(panel);
  const ui::Size size = panel.bounds().size;
  for (const LoupeSizes& c : kLoupeSizes) {
    panel.setLoupeZoom(c.value, c.value);
    EXPECT_EQ(api.percent().text(), c.percent) << c.value;
    EXPECT_EQ(api.picture().frame().size, (ui::Size{c.picture, c.picture})) << c.value;
    const double outline = tablet ? c.tabletOutline : c.phoneOutline;
    const double clip = outline - 10;
    EXPECT_TRUE(loupeSameRect(api.outline().frame(), ui::Rect{size.width * 0.5 - outline / 2, size.height / 3 - outline / 2, outline, outline}))
        << c.value;
    EXPECT_EQ(api.outline().layer().cornerRadius(), outline / 2);
    EXPECT_TRUE(loupeSameRect(api.clip().frame(), ui::Rect{5, 5, clip, clip})) << c.value;
    EXPECT_DOUBLE_EQ(api.picture().frame().midX(), clip / 2) << "centred";
    EXPECT_EQ(api.radiusSlider().value(), c.value);
    EXPECT_EQ(api.zoomSlider().value(), c.value);
  }
  // The last row, value 25, must leave the outline smaller than the largest disc.
  EXPECT_LT(api.outline().frame().size.width, api.largestDisc().frame().size.width);
}

TEST_F(LoupeToolMenu, ZoomAndRadiusResizeThePreview) {
  ::LoupeToolMenu panel({0, 0, 375, 667});
  LoupeToolMenuTestApi api(panel);
  EXPECT_EQ(api.percent().text(), "100%");
  // The 132.5-point largest disc is centred at (187.5, 222.33), giving an origin of (121.25,
  // 156.08).
  EXPECT_TRUE(loupeSameRect(api.largestDisc().frame(), ui::Rect{375 * 0.5 - 66.25, 667 / 3.0 - 66.25, 132.5, 132.5}));
  expectLoupeSizes(panel, false);

  // The sliders drive the preview as a finger moves them.
  api.zoomSlider().setValue(100);
  // setValue alone does not redraw the preview; sending the value-changed event runs the panel's
  // handler as a drag would.
  api.zoomSlider().sendActionsForControlEvents(ui::kControlEventValueChanged);
  EXPECT_EQ(api.percent().text(), "200%");
  api.radiusSlider().setValue(1);
  api.radiusSlider().sendActionsForControlEvents(ui::kControlEventValueChanged);
  EXPECT_EQ(api.outline().frame().size.width, 81);
}

TEST_F(LoupeToolMenuIPad, ZoomAndRadiusResizeThePreview) {
  ::LoupeToolMenuIPad panel({0, 0, ::LoupeToolMenuIPad::kWidth, ::LoupeToolMenuIPad::kHeight});
  LoupeToolMenuTestApi api(panel);
  EXPECT_EQ(api.largestDisc().frame().size.width, 187.5);
  expectLoupeSizes(panel, true);
}

// Checks the same Cancel and Apply behaviour on either panel. Button tags are 0 for Cancel and 1
// for Apply.
template <class Panel>
void expectCancelAndApply(Panel& panel, LoupeRecorder& recorder) {
  LoupeToolMenuTestApi api(panel);
  panel.setDelegate(&recorder);
  panel.setHidden(true);
  // The values are set while the panel is hidden, and Apply later reports these same values.
  panel.setLoupeZoom(70, 30);
  panel.showPanel();
  EXPECT_FALSE(panel.isHidden());
  panel.showPanel();
  EXPECT_FALSE(panel.isHidden()) << "showing a visible panel changes nothing";

  ASSERT_TRUE(api.button(0) && api.button(1));
  pressLoupeButton(*api.button(0));
  EXPECT_TRUE(panel.isHidden());
  EXPECT_TRUE(recorder.applied.empty()) << "Cancel only hides";

  panel.showPanel();
  pressLoupeButton(*api.button(1));
  EXPECT_TRUE(panel.isHidden());
  ASSERT_EQ(recorder.applied.size(), 1u);
  EXPECT_EQ(recorder.applied[0], std::make_pair(70.0f, 30.0f)) << "zoom, then radius";

  // With no delegate, Apply still hides the panel and records nothing.
  panel.setDelegate(nullptr);
  panel.showPanel();
  pressLoupeButton(*api.button(1));
  EXPECT_TRUE(panel.isHidden());
  EXPECT_EQ(recorder.applied.size(), 1u);
}

TEST_F(LoupeToolMenu, CancelHidesAndApplyHandsOnZoomAndRadiusOnce) {
  ::LoupeToolMenu panel({0, 0, 375, 667});
  expectCancelAndApply(panel, recorder);
  LoupeToolMenuTestApi api(panel);
  // The 46-point strip runs along the panel's bottom edge.
  EXPECT_TRUE(loupeSameRect(api.strip().frame(), ui::Rect{0, 667 - 46, 375, 46}));
  EXPECT_DOUBLE_EQ(api.button(0)->frame().minX(), 5);
  EXPECT_DOUBLE_EQ(api.button(1)->frame().maxX(), 375 - 30 + 20);
}

TEST_F(LoupeToolMenuIPad, CancelHidesAndApplyHandsOnZoomAndRadiusOnce) {
  ::LoupeToolMenuIPad panel({0, 0, ::LoupeToolMenuIPad::kWidth, ::LoupeToolMenuIPad::kHeight});
  expectCancelAndApply(panel, recorder);
  LoupeToolMenuTestApi api(panel);
  // On the tablet the strip stops 10 points above the 569-point bottom, at y 513. The zoom label's
  // bottom then sits at 513 - 10 - 40 = 463.
  EXPECT_TRUE(loupeSameRect(api.strip().frame(), ui::Rect{0, 569 - 46 - 10, 325, 46}));
  EXPECT_DOUBLE_EQ(api.button(0)->frame().minX(), 10);
  EXPECT_DOUBLE_EQ(api.button(1)->frame().maxX(), 325 - 35 + 20);
  // The sliders stand between the dividers, 40 points from each.
  EXPECT_DOUBLE_EQ(api.zoomLabel().frame().maxY(), 569 - 46 - 10 - 10 - 40);
  EXPECT_DOUBLE_EQ(api.radiusLabel().frame().maxY(), api.zoomLabel().frame().minY() - 40);
  // The one-point divider sits 41 points above the radius label's top.
  EXPECT_TRUE(loupeSameRect(api.separator().frame(), ui::Rect{0, api.radiusLabel().frame().minY() - 41, 325, 1}));
  EXPECT_TRUE(loupeSameRect(api.zoomSlider().frame(), ui::Rect{75, api.zoomLabel().frame().midY() - 10, 225, 20}));
}

TEST_F(LoupeToolMenu, RotationSplitsThePanelIntoPreviewAndControlsAndBack) {
  ::LoupeToolMenu panel({0, 0, 375, 667});
  ::LoupeToolMenu untouched({0, 0, 375, 667});
  // The untouched panel is the reference for where the portrait layout must return.
  LoupeToolMenuTestApi api(panel), fresh(untouched);

  // The frame is changed before rotateToLandscape, which takes the new width, height and a bottom
  // inset of 34.
  panel.setFrame({0, 0, 667, 375});
  panel.rotateToLandscape(667, 375, 34);
  // The preview column is 40% of the width, truncated: trunc(266.8) = 266. The separator uses the
  // untruncated 266.8.
  const double previewColumn = std::trunc(667 * 0.4);
  EXPECT_FALSE(api.separator().isHidden());
  EXPECT_TRUE(loupeSameRect(api.separator().frame(), ui::Rect{667 * 0.4, 0, 1, 375}));
  const ui::Size title = api.title().frame().size, icon = api.icon().frame().size;
  // The title, a 132-point block and the icon are stacked and centred in the height left above the
  // 34-point inset; the top is truncated.
  const double top = std::trunc((375 - 34 - (title.height + 132 + icon.height)) * 0.5);
  EXPECT_EQ(api.title().frame().origin, (ui::Point{(previewColumn - title.width) * 0.5, top}));
  EXPECT_EQ(api.icon().frame().origin, (ui::Point{(previewColumn - icon.width) * 0.5, top + 5 + title.height}));
  const ui::Point centre{previewColumn / 2, top + 5 + title.height + icon.height + 86};
  EXPECT_DOUBLE_EQ(api.outline().frame().midX(), centre.x);
  EXPECT_DOUBLE_EQ(api.outline().frame().midY(), centre.y);
  EXPECT_DOUBLE_EQ(api.largestDisc().frame().midY(), centre.y);
  // The strip is centred in the remaining 60% of the width: 266 + (400.2 - 375) / 2 = 278.6. Its y
  // is 375 - 46 - 20 = 309.
  EXPECT_EQ(api.strip().frame().origin, (ui::Point{previewColumn + (0.6 * 667 - 375) * 0.5, 375 - 46 - 20}));
  EXPECT_DOUBLE_EQ(api.radiusLabel().frame().maxY(), 375 * 0.5 - 10);
  EXPECT_DOUBLE_EQ(api.zoomLabel().frame().minY(), 375 * 0.5 + 10);
  EXPECT_DOUBLE_EQ(api.radiusLabel().frame().minX(), api.zoomLabel().frame().minX());
  EXPECT_EQ(api.radiusSlider().frame().size, (ui::Size{275, 20})) << "the sliders keep their width";
  EXPECT_DOUBLE_EQ(api.radiusSlider().frame().midY(), api.radiusLabel().frame().midY());
  EXPECT_GE(api.radiusSlider().frame().minX(), api.radiusLabel().frame().maxX() + 10);

  // A new radius in landscape places the outline in the preview column.
  panel.setLoupeZoom(50, 100);
  const double top2 = std::trunc((375 - 34 - (title.height + 132 + icon.height)) * 0.5) + 5;
  // The 132-point outline for radius 100 is centred at x 0.2 × 667 = 133.4. The check above used
  // half the truncated column, 133.
  EXPECT_TRUE(loupeSameRect(api.outline().frame(), ui::Rect{667 * 0.2 - 66, top2 + title.height + icon.height + 86 - 66, 132, 132}));

  panel.setFrame({0, 0, 375, 667});
  // Rotating back hides the separator again and restores every listed frame.
  panel.rotateToPortrait(375, 667, 34);
  EXPECT_TRUE(api.separator().isHidden());
  for (auto [turned, original] : std::vector<std::pair<ui::View*, ui::View*>>{
           {&api.title(), &fresh.title()},         {&api.icon(), &fresh.icon()},
           {&api.percent(), &fresh.percent()},     {&api.strip(), &fresh.strip()},
           {&api.radiusLabel(), &fresh.radiusLabel()}, {&api.zoomLabel(), &fresh.zoomLabel()},
           {&api.radiusSlider(), &fresh.radiusSlider()}, {&api.zoomSlider(), &fresh.zoomSlider()}}) {
    EXPECT_TRUE(loupeSameRect(turned->frame(), original->frame())) << "back where a new panel has it";
  }
  // The largest disc is centred at (187, 222), whole points, while a new panel centres it at
  // (187.5, 222.33).
  EXPECT_TRUE(loupeSameRect(api.largestDisc().frame(), ui::Rect{187 - 66.25, 222 - 66.25, 132.5, 132.5})) << "whole-point halves";
  EXPECT_TRUE(loupeSameRect(api.outline().frame(), ui::Rect{187 - 66, 222 - 66, 132, 132}));
}

TEST_F(LoupeToolMenu, ThePhoneOverlay) {
  ::LoupeToolMenu panel({0, 0, 375, 667});
  panel.setLoupeZoom(70, 62);
  // Renders at scale 2 and compares with a stored golden image.
  const auto picture = brushpanelstest::snapshotAtScale(panel, 2);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(uitest::matchesGoldenImage(*picture, "loupe_tool_menu_phone"));
}

TEST_F(LoupeToolMenuIPad, TheTabletCard) {
  ::LoupeToolMenuIPad panel({0, 0, ::LoupeToolMenuIPad::kWidth, ::LoupeToolMenuIPad::kHeight});
  panel.setLoupeZoom(30, 80);
  const auto picture = brushpanelstest::snapshotAtScale(panel, 2);
  ASSERT_TRUE(picture);
  EXPECT_TRUE(uitest::matchesGoldenImage(*picture, "loupe_tool_menu_tablet"));
}

}  // namespace loupe_test
