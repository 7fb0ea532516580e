/*
 * Tests the brush preview view: how the device profile sizes its round preview, how slider values
 * set the ring and alphas, how a tap or a downward swipe reaches the delegate as a close request,
 * how the two orientation placements move it, and the read-out sliders it builds only on request.
 * Each case scopes a device profile before building the view, so the profile is in force when the
 * view is constructed.
 */
#include "BrushRadiusCirclePanelTestApi.h"
#include "BrushSettingsTestSupport.h"

#include "Retouch/Sources/Controls/BrushVisualSettings.h"
#include "platform/ui/Label.h"

namespace {

using brushsettingstest::strokeBrushRecognizer;

// Counts how often the view asks its delegate to hide the panels.
class RecordingBrushVisualSettingsDelegate : public BrushVisualSettingsDelegate {
 public:
  void hideBrushsettingsPanels() override { ++closeRequests; }
  int closeRequests = 0;
};

class BrushVisualSettingsContentViewTest : public brushsettingstest::BrushPanelsTest {};

TEST_F(BrushVisualSettingsContentViewTest, ThePreviewIsAFractionOfThePhonesShorterSideAndFixedOnATablet) {
  struct Case {
    platform::DeviceProfile profile;
    ui::Rect preview;
  };
  // Both phone sides are the same fraction of the width (163/375 and 180/414 are each about
  // 0.435). On the tablet the 175-point preview is centred across the 400-point width, giving x
  // 112.5, and its bottom sits at the middle of the height, giving y 200 - 175 = 25.
  for (const Case& c : {Case{brushsettingstest::phone375(), {0, 0, 163, 163}},
                        Case{brushsettingstest::phone414(), {0, 0, 180, 180}},
                        Case{brushsettingstest::tablet768(), {(400 - 175) / 2.0, 200 - 175, 175, 175}}}) {
    const SysInfoTestApi::ScopedProfile device(c.profile);
    BrushVisualSettingsContentView view({0, 0, 400, 400}, 3, false);
    ASSERT_NE(view.radiusPanel(), nullptr);
    EXPECT_EQ(view.radiusPanel()->frame(), c.preview) << c.profile.screenWidth;
    EXPECT_EQ(view.getBrushVisualRadiusPanelSize(), c.preview.size);
    EXPECT_EQ(view.backgroundColor(), ui::Color::clear());
  }
  // With true as the last argument the view paints a translucent dark background; every case above
  // passes false and stays clear.
  BrushVisualSettingsContentView card({0, 0, 325, 300}, 1, true);
  EXPECT_EQ(card.backgroundColor(), ui::Color::rgb(26, 30, 41, 0.8));
}

TEST_F(BrushVisualSettingsContentViewTest, ASizeAloneShowsAFullyHardAndOpaqueBrush) {
  BrushVisualSettingsContentView view({0, 0, 163, 163}, 1, false);
  BrushRadiusCirclePanelTestApi preview(*view.radiusPanel());
  // The second value drives the first softness layer's alpha and the third drives the disc's
  // alpha.
  view.setCurrentSliderValues({40, 0.2f, 0.3f});
  EXPECT_FLOAT_EQ(preview.disc().alpha(), 0.3f);
  EXPECT_NEAR(preview.softnessLayer(0).alpha(), 0.2, 1e-6);

  // A list with only the size resets the disc and all five softness layers to alpha 1 instead of
  // keeping 0.3 and 0.2.
  view.setCurrentSliderValues({30});
  EXPECT_EQ(preview.ring().frame().size.width, 30);
  EXPECT_EQ(preview.disc().alpha(), 1);
  for (size_t layer = 0; layer < 5; ++layer) EXPECT_EQ(preview.softnessLayer(layer).alpha(), 1) << layer;

  // An empty list leaves the ring at its last width.
  view.setCurrentSliderValues({});
  EXPECT_EQ(preview.ring().frame().size.width, 30);
}

TEST_F(BrushVisualSettingsContentViewTest, ATapOrADownwardSwipeAsksToCloseAndOtherStrokesDoNot) {
  BrushVisualSettingsContentView view({0, 0, 163, 163}, 3, false);
  RecordingBrushVisualSettingsDelegate delegate;
  view.setDelegate(&delegate);
  // A one-point move over 0.1 s still counts as a tap.
  strokeBrushRecognizer(*view.tapRecognizer(), view, {80, 80}, {81, 80}, 0.1);
  EXPECT_EQ(delegate.closeRequests, 1);
  strokeBrushRecognizer(*view.swipeRecognizer(), view, {80, 20}, {80, 140}, 0.2);
  EXPECT_EQ(delegate.closeRequests, 2);
  strokeBrushRecognizer(*view.swipeRecognizer(), view, {80, 140}, {80, 20}, 0.2);
  EXPECT_EQ(delegate.closeRequests, 2);
}

TEST_F(BrushVisualSettingsContentViewTest, PlacementMovesTheViewAndPutsThePreviewInItsCorner) {
  BrushVisualSettingsContentView view({0, 0, 163, 200}, 3, false);
  // The placement below puts the preview back at (0, 0), so this origin does not last.
  view.setBrushVisualRadiusPanelOrigin({5, 7});
  // Only the origin of the passed frame is used. The view keeps its 163 by 200 size in portrait
  // and becomes 163 square in landscape.
  view.updateControlsForPortOrientationWithFrame({106, 190, 1, 1});
  EXPECT_EQ(view.frame(), ui::Rect(106, 190, 163, 200));
  EXPECT_EQ(view.radiusPanel()->frame(), ui::Rect(0, 0, 163, 163));
  EXPECT_EQ(view.radiusPanel()->layer().cornerRadius(), 163 / 2.0);
  view.updateControlsForLandOrientationWithFrame({250, 40, 1, 1});
  EXPECT_EQ(view.frame(), ui::Rect(250, 40, 163, 163));
  view.hideBrushVisualRadiusPanel();
  EXPECT_EQ(view.radiusPanel()->alpha(), 0);
}

class BrushVisualSlidersViewTest : public brushsettingstest::BrushPanelsTest {};

// Looks up the label by tag kValueLabelTag + index in the slider's parent. The reference
// dynamic_cast throws std::bad_cast if that view is not a Label.
ui::Label& brushVisualValueLabel(BrushVisualSlidersView& read, int index) {
  return dynamic_cast<ui::Label&>(*read.slider(index)->superview()->viewWithTag(BrushVisualSlidersView::kValueLabelTag + index));
}

TEST_F(BrushVisualSlidersViewTest, OnlyAnExplicitRequestBuildsTheReadOutWhichThenFollowsTheValues) {
  BrushVisualSettingsContentView view({0, 0, 163, 163}, 3, false);
  view.setValue(30, 0);
  EXPECT_EQ(view.slidersPanel(), nullptr);

  view.createBrushVisualSliders();
  BrushVisualSlidersView* read = view.slidersPanel();
  ASSERT_NE(read, nullptr);
  const double row = ui::Image::imageNamed("visual_slider_max_line")->size().height;
  EXPECT_NEAR(read->frame().minX(), 163 * 2 / 3.0, 1e-9);
  EXPECT_NEAR(read->frame().minY(), 0.6 * 163, 1e-9);
  EXPECT_EQ(read->frame().size, ui::Size(100, 6 * row));
  // Each row steps down by the image height plus 2, and the running total is truncated. With a row
  // of 7.5, row 2 starts at trunc(trunc(9.5) + 9.5) = 18.
  EXPECT_EQ(read->slider(2)->superview()->frame().minY(), std::trunc(std::trunc(row + 2) + row + 2));
  EXPECT_FALSE(read->slider(0)->isUserInteractionEnabled());

  struct Case {
    int index;
    float value;
    float shown;
    const char* text;
  };
  // Index 1 turns 0.5 into a shown 47.5, and its label rounds that to 48 px.
  for (const Case& c : {Case{0, 30, 30, " 30 px"}, Case{1, 0.5f, 47.5f, " 48 px"}, Case{2, 0.25f, 25, " 25 %"}}) {
    view.setValue(c.value, c.index);
    EXPECT_FLOAT_EQ(read->slider(c.index)->value(), c.shown) << c.index;
    EXPECT_EQ(brushVisualValueLabel(*read, c.index).text(), c.text) << c.index;
    EXPECT_EQ(brushVisualValueLabel(*read, c.index).frame().maxX(), 90) << c.index;
  }
  // Indexes 3 and -1 are outside the three sliders; the test only requires these calls to return.
  read->setSliderValue(70, 3);
  read->setSliderMaxValue(70, -1);

  view.hideBrushVisualSliders();
  EXPECT_EQ(view.slidersPanel(), nullptr);
  view.setValue(40, 0);
}

}  // namespace
