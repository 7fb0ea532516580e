// The crop row's base panel drawn as the screen shows it, expanded and after a stroke's collapse,
// on a phone and on a tablet, compared with references a person has looked at.
#include <gtest/gtest.h>

#include "Retouch/UIMenu/UIToolsMenu/CustomWorkMenu.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewSnapshot.h"
#include "tests/Retouch/UIMenu/WorkPanelRootMenu.h"
#include "tests/Retouch/UIMenu/WorkPanelTestSupport.h"
#include "tests/platform/ui/ApplicationFixture.h"

namespace {

class WorkPanelPixels : public uitest::ApplicationTest {
 protected:
  // The parent (a flat stand-in for the photo) with a crop panel of the height at its bottom.
  ui::View* showCropPanel(WorkPanelRootMenu& root, double height) {
    root.parent().setBackgroundColor(ui::Color::rgb(110, 130, 145));
    const ui::Rect parent = root.parent().frame();
    panel = workpaneltest::makePanel(CustomWorkMenu::KToolCrop,
                                     {0, parent.size.height - height, parent.size.width, height});
    ui::View* view = root.parent().addSubview(panel->takeWorkPanelView());
    root.showWorkPanel(view);
    return view;
  }

  void finishAnimations() {
    clock.advance(CustomWorkMenu::KPanelAnimationDuration + 0.05);
    application->runLoop().runPending();
  }

  ::testing::AssertionResult looksLike(ui::View& view, const std::string& name) {
    const ui::ImagePtr image = ui::imageWithView(view);
    if (!image) return ::testing::AssertionFailure() << "no picture";
    image->picture()->writePNG(outputPath(name + ".png"));
    return uitest::matchesGoldenImage(*image->picture(), name);
  }

  std::unique_ptr<CustomWorkMenu> panel;
};

TEST_F(WorkPanelPixels, PhoneCropPanelExpandedAndCollapsed) {
  SysInfoTestApi::ScopedProfile profile(workpaneltest::phone());
  WorkPanelRootMenu root({320, 330});
  showCropPanel(root, workpaneltest::KPhonePanelHeight);
  EXPECT_TRUE(looksLike(root.parent(), "work_panel_crop_phone_expanded"));
  panel->handleStartDrawAction();
  finishAnimations();
  EXPECT_TRUE(looksLike(root.parent(), "work_panel_crop_phone_collapsed"));
}

TEST_F(WorkPanelPixels, TabletCropPanelStaysExpanded) {
  SysInfoTestApi::ScopedProfile profile(workpaneltest::tablet());
  WorkPanelRootMenu root({1024, 200}, 700);
  showCropPanel(root, workpaneltest::KTabletPanelHeight);
  EXPECT_TRUE(looksLike(root.parent(), "work_panel_crop_tablet"));
  panel->handleStartDrawAction();
  finishAnimations();
  EXPECT_TRUE(looksLike(root.parent(), "work_panel_crop_tablet")) << "a stroke does not collapse a tablet panel";
}

}  // namespace
