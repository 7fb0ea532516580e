// The adjustments panels with brush mode on, drawn as the screen shows them on a tablet and on a
// phone in both orientations, compared with references a person has looked at.
#include <gtest/gtest.h>

#include "Retouch/UIMenu/AdjustmentsTool/CustomAdjustWorkMenuiPad.h"
#include "Retouch/UIMenu/AdjustmentsTool/CustomAdjustWorkMenuiPhone.h"
#include "platform/ui/ViewSnapshot.h"
#include "tests/Retouch/UIMenu/AdjustmentsTestSupport.h"
#include "tests/platform/ui/ApplicationFixture.h"

namespace adjustments_test {
namespace {

class AdjustmentsPictures : public uitest::ApplicationTest {
 protected:
  // The menu's panel for Exposure at the bottom of a flat stand-in for the photo.
  AdjustmentsMenuBench& open(const platform::DeviceProfile& device, const ui::Size& parent) {
    bench.emplace(device, parent, false);
    bench->root.parent().setBackgroundColor(ui::Color::rgb(110, 130, 145));
    bench->showPanel(0);
    return *bench;
  }

  void finishAnimations() {
    clock.advance(1);
    application->runLoop().runPending();
  }

  ::testing::AssertionResult looksLike(const std::string& name) {
    const ui::ImagePtr image = ui::imageWithView(bench->root.parent());
    if (!image) return ::testing::AssertionFailure() << "no picture";
    image->picture()->writePNG(outputPath(name + ".png"));
    return uitest::matchesGoldenImage(*image->picture(), name);
  }

  void TearDown() override {
    bench.reset();
    finishAnimations();
  }

  std::optional<AdjustmentsMenuBench> bench;
};

TEST_F(AdjustmentsPictures, TabletBrushModeOpensTheSmallPanelAboveTheBrushButton) {
  AdjustmentsMenuBench& shown = open(workpaneltest::tablet(), {1024, 330});
  auto& pad = dynamic_cast<CustomAdjustWorkMenuiPad&>(*shown.menu().workPanel());
  AdjustmentsMenuBench::press(pad.brushModeButton());
  finishAnimations();
  EXPECT_TRUE(looksLike("adjustments_tablet_brush_mode"));
}

TEST_F(AdjustmentsPictures, PhoneLandscapeBrushModeOpensTheSmallPanel) {
  AdjustmentsMenuBench& shown = open(workpaneltest::phone(), {568, 320});
  auto& phone = dynamic_cast<CustomAdjustWorkMenuiPhone&>(*shown.menu().workPanel());
  // The landscape layout comes with the window's size; the root menu then gives the panel its
  // height.
  shown.menu().fitScreenWithSize({568, 320});
  const double height = CustomAdjustWorkMenuiPhone::KLandscapePanelHeight;
  shown.panel->setFrame({0, 320 - height, 568, height});
  AdjustmentsMenuBench::press(phone.brushModeSliderPanelButton());
  finishAnimations();
  EXPECT_TRUE(looksLike("adjustments_phone_landscape_brush_mode"));
}

TEST_F(AdjustmentsPictures, PhonePortraitBrushModeShowsTheModeButtonsOfTheTitleStrip) {
  AdjustmentsMenuBench& shown = open(workpaneltest::phone(), {320, 400});
  auto& phone = dynamic_cast<CustomAdjustWorkMenuiPhone&>(*shown.menu().workPanel());
  AdjustmentsMenuBench::press(phone.brushModeTitlePanelButton());
  finishAnimations();
  EXPECT_TRUE(looksLike("adjustments_phone_portrait_brush_mode"));
  AdjustmentsMenuBench::press(phone.moreButton());
  finishAnimations();
  EXPECT_TRUE(looksLike("adjustments_phone_portrait_mode_buttons"));
}

}  // namespace
}  // namespace adjustments_test
