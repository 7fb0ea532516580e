// The brushes panels as the editing screen shows them: the phone panel in both orientations and
// the tablet row with its brush-type panel open, compared with references a person has looked at.
#include <gtest/gtest.h>

#include <string>

#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/UIMenu/BrushesTool/BrushesToolMenu.h"
#include "Retouch/UIMenu/BrushesTool/CustomBrushesWorkMenuiPad.h"
#include "platform/ui/ViewSnapshot.h"
#include "tests/Retouch/UIMenu/WorkPanelRootMenu.h"
#include "tests/Retouch/UIMenu/WorkPanelTestSupport.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/platform/ui/GoldenImage.h"

namespace brushes_test {
namespace {

class BrushesPictures : public uitest::ApplicationTest {
 protected:
  // The brushes panel over a flat stand-in for the photo, laid out for the parent's orientation
  // and placed at its bottom as the root menu places it.
  ui::View* showPanel(WorkPanelRootMenu& root) {
    root.parent().setBackgroundColor(ui::Color::rgb(110, 130, 145));
    ui::View* panel = root.parent().addSubview(menu.createWorkViewWithTitle("", BrushesToolMenu::KBrushLighten));
    root.showWorkPanel(panel);
    const ui::Size parent = root.parent().frame().size;
    menu.fitScreenWithSize(parent);
    const ui::Size size = panel->frame().size;
    panel->setFrame({0, parent.height - size.height, size.width, size.height});
    return panel;
  }

  void finishAnimations() {
    clock.advance(0.5);
    application->runLoop().runPending();
  }

  ::testing::AssertionResult looksLike(ui::View& view, const std::string& name) {
    const ui::ImagePtr image = ui::imageWithView(view);
    if (!image) return ::testing::AssertionFailure() << "no picture";
    image->picture()->writePNG(outputPath(name + ".png"));
    return uitest::matchesGoldenImage(*image->picture(), name);
  }

  BrushesToolMenu menu;
};

TEST_F(BrushesPictures, PhonePanelInPortraitAndLandscape) {
  SysInfoTestApi::ScopedProfile profile(workpaneltest::phone());
  {
    WorkPanelRootMenu root({320, 400});
    showPanel(root);
    EXPECT_TRUE(looksLike(root.parent(), "brushes_phone_portrait"));
  }
  WorkPanelRootMenu root({568, 160});
  ui::View* panel = showPanel(root);
  // The eraser is chosen: the row shows it.
  dynamic_cast<CustomButton*>(panel->viewWithTag(BrushesToolMenu::KEraserButtonTag))
      ->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  finishAnimations();
  EXPECT_TRUE(looksLike(root.parent(), "brushes_phone_landscape"));
}

TEST_F(BrushesPictures, TabletRowWithTheBrushTypePanelOpen) {
  SysInfoTestApi::ScopedProfile profile(workpaneltest::tablet());
  WorkPanelRootMenu root({1024, 220}, 700);
  ui::View* row = showPanel(root);
  dynamic_cast<CustomButton*>(row->viewWithTag(CustomBrushesWorkMenuiPad::KBrushTypeButtonTag))
      ->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  finishAnimations();
  EXPECT_TRUE(looksLike(root.parent(), "brushes_tablet_types_open"));
}

}  // namespace
}  // namespace brushes_test
