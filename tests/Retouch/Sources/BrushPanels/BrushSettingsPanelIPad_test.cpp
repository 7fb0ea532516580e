/*
 * Builds the tablet brush settings card over a 1024 × 768 root view under a tablet profile, and
 * checks its layout for each parameter count, its fade-in under the shared animation counter, how
 * current values reach its sliders and its preview, the cap of an allowed maximum, and the two
 * button panels it builds. Each card reports to the fixture's recording delegate.
 */
#include "BrushRadiusCirclePanelTestApi.h"
#include "BrushSettingsTestSupport.h"

#include "Retouch/Sources/Controls/BrushSettingsPanelIPad.h"

#include <memory>

namespace {

using brushsettingstest::moveBrushSlider;
using brushsettingstest::RecordingBrushSettingsDelegate;

class BrushSettingsViewIPadTest : public brushsettingstest::BrushPanelsTest {
 protected:
  // The tablet profile replaces the base fixture's phone, and the root is widened to landscape
  // 1024 × 768.
  BrushSettingsViewIPadTest() : brushsettingstest::BrushPanelsTest(brushsettingstest::tablet768()) {
    root.setFrame({0, 0, 1024, 768});
  }
  std::unique_ptr<BrushSettingsViewIPad> makeCard(int count) {
    return std::make_unique<BrushSettingsViewIPad>(695, &root, &delegate, count, "Brush Settings");
  }
  RecordingBrushSettingsDelegate delegate;
};

TEST_F(BrushSettingsViewIPadTest, FewerThanTwoParametersGiveOneSliderAndMoreGiveThree) {
  struct Case {
    int count;
    double previewHeight;
    ui::Rect sliders;
    int rows;
  };
  // Counts 0 and 1 give one slider row in a 120-high container under a 300-high preview; counts 2
  // and 3 give three rows in 180 under 240. Either way, 45 + preview + container comes to the
  // card's 465.
  for (const Case& c : {Case{0, 300, {0, 345, 325, 120}, 1}, Case{1, 300, {0, 345, 325, 120}, 1},
                        Case{2, 240, {0, 285, 325, 180}, 3}, Case{3, 240, {0, 285, 325, 180}, 3}}) {
    auto card = makeCard(c.count);
    // The card frame never depends on the count. It ends 15 points from the root's right edge, and
    // 230 + 465 puts its bottom at 695, the first constructor argument.
    EXPECT_EQ(card->getView()->frame(), ui::Rect(684, 230, 325, 465)) << c.count;
    EXPECT_EQ(card->previewView()->frame(), ui::Rect(0, 45, 325, c.previewHeight)) << c.count;
    EXPECT_EQ(card->sliderContainerView()->frame(), c.sliders) << c.count;
    // A row is a third of the container's height passed through float: 120 gives 40 and 180 gives
    // 60.
    const double r = static_cast<float>(c.sliders.size.height / 3);
    for (int row = 0; row < 3; ++row) {
      CustomSliderView* slider = card->slider(row);
      ASSERT_EQ(slider != nullptr, row < c.rows) << c.count << " row " << row;
      if (!slider) continue;
      // A lone slider is centred at trunc((120 − 40) / 2) = 40; three rows sit at 0, 60 and 120.
      const double top = c.rows == 1 ? std::trunc((c.sliders.size.height - r) / 2) : std::trunc(row * r);
      EXPECT_EQ(slider->frame().minY(), top) << c.count << " row " << row;
      EXPECT_EQ(slider->frame().size.height, r);
      // The width is trunc(325 − minX − 33), so the right edge leaves at least 33 points of the
      // card free.
      EXPECT_EQ(slider->frame().maxX(), std::trunc(325 - slider->frame().minX() - 33) + slider->frame().minX());
      EXPECT_EQ(slider->tag(), row);
    }
    EXPECT_FLOAT_EQ(card->slider(0)->slider()->minimumValue(), 15);
    EXPECT_FLOAT_EQ(card->slider(0)->slider()->maximumValue(), 80);
    EXPECT_FLOAT_EQ(card->slider(0)->getCurrentValue(), 50);
  }
}

// Making a card raises g_ui_animation_counter by one until its 0.25-second fade ends at alpha 1.
// Releasing the card takes its view off the root.
TEST_F(BrushSettingsViewIPadTest, TheCardFadesInUnderTheCounterAndItsReleaseRemovesIt) {
  auto card = makeCard(3);
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 1);
  advance(0.25);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
  EXPECT_EQ(card->getView()->alpha(), 1);
  card.reset();
  EXPECT_TRUE(root.subviews().empty());

  // A card released during its fade must still let the counter fall back once the fade's time has
  // passed.
  auto early = makeCard(1);
  early.reset();
  advance(0.25);
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
}

TEST_F(BrushSettingsViewIPadTest, CurrentValuesSetTheSlidersTheyNameAndThePreview) {
  auto card = makeCard(3);
  BrushRadiusCirclePanelTestApi preview(*card->previewView()->radiusPanel());
  // Three values set size, hardness and opacity in that order, and the opacity also becomes the
  // preview disc's alpha.
  card->setCurrentSliderValues({40, 0.3f, 0.6f});
  EXPECT_FLOAT_EQ(card->slider(1)->getCurrentValue(), 0.3f);
  EXPECT_FLOAT_EQ(card->slider(2)->getCurrentValue(), 0.6f);
  EXPECT_FLOAT_EQ(preview.disc().alpha(), 0.6f);

  card->setCurrentSliderValues({30});
  EXPECT_FLOAT_EQ(card->slider(0)->getCurrentValue(), 30);
  EXPECT_FLOAT_EQ(card->slider(1)->getCurrentValue(), 0.3f);
  EXPECT_EQ(preview.ring().frame().size.width, 30);

  // Outside the contract of one or three numbers: nothing is read past the end.
  card->setCurrentSliderValues({});
  // With two numbers only the size slider takes its value; the 0.9 reaches no slider.
  card->setCurrentSliderValues({60, 0.9f});
  EXPECT_FLOAT_EQ(card->slider(0)->getCurrentValue(), 60);
  EXPECT_FLOAT_EQ(card->slider(1)->getCurrentValue(), 0.3f);
  EXPECT_FLOAT_EQ(card->slider(2)->getCurrentValue(), 0.6f);

  auto one = makeCard(1);
  one->setMaxFeatherValue(0.5f);
  one->setMinOpacityValue(0.1f);
  one->setMaxRadiusValue(70);
  EXPECT_FLOAT_EQ(one->slider(0)->slider()->maximumValue(), 70);
}

TEST_F(BrushSettingsViewIPadTest, AValueAboveTheAllowedMaximumIsReportedAsThatMaximum) {
  auto card = makeCard(3);
  // The allowed maximum of 60 sits under the slider's maximum of 80. The drag to 75 is reported
  // and previewed as 60, while the thumb stays at 75, and the opacity move is reported unchanged
  // under id 2.
  card->slider(0)->setMaximumAllowedValue(60);
  moveBrushSlider(*card->slider(0), 75);
  moveBrushSlider(*card->slider(2), 0.4f);
  EXPECT_EQ(delegate.values, (std::vector<std::pair<float, int>>{{60.f, 0}, {0.4f, 2}}));
  BrushRadiusCirclePanelTestApi preview(*card->previewView()->radiusPanel());
  EXPECT_EQ(preview.ring().frame().size.width, 60);
  EXPECT_FLOAT_EQ(card->slider(0)->getCurrentValue(), 75) << "the thumb stays where it was dragged";
}

TEST_F(BrushSettingsViewIPadTest, TheUnusedBuildersMakeCancelDoneAndBackButtonsThatReport) {
  auto card = makeCard(1);
  // Cancel (tag 0, 10 from the left) and Done (tag 1, 15 from the right) both report through the
  // single apply/cancel delegate call.
  auto applyCancel = card->createApplyCancelPanelWithFrame({0, 0, 325, 44}, "ignored");
  ASSERT_EQ(applyCancel->subviews().size(), 2u);
  auto* cancel = dynamic_cast<ui::Button*>(applyCancel->subviews()[0].get());
  auto* done = dynamic_cast<ui::Button*>(applyCancel->subviews()[1].get());
  ASSERT_TRUE(cancel && done);
  EXPECT_EQ(cancel->tag(), 0);
  EXPECT_EQ(cancel->frame().minX(), 10);
  EXPECT_EQ(done->tag(), 1);
  EXPECT_DOUBLE_EQ(done->frame().maxX(), 325 - 15);
  EXPECT_EQ(cancel->frame().size.height, 44);
  cancel->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  done->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(delegate.applyCancelPresses, 2);

  auto back = card->createBackPanelWithFrame({0, 0, 325, 44}, "ignored");
  auto* button = dynamic_cast<ui::Button*>(back->subviews().at(0).get());
  ASSERT_TRUE(button);
  EXPECT_EQ(button->currentTitle(), "Done");
  EXPECT_NEAR(button->frame().midX(), 325 / 2.0, 0.5);

  // The card goes; its buttons may stay in a panel somebody still shows.
  card.reset();
  // After the card is released, the back panel's button still exists, but a press on it must not
  // reach the delegate.
  button->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(delegate.applyCancelPresses, 2);
}

}  // namespace
