// The Objects row with Go, and the Objects brush settings above the row, as the editing screen
// shows them on a tablet and on a phone, compared with references a person has looked at.
#include <gtest/gtest.h>

#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/Sources/Controls/SettingsContainerView.h"
#include "tests/platform/ui/GoldenImage.h"
#include "RemovalToolTestFixture.h"
#include "platform/ui/ViewSnapshot.h"

namespace removal_tool_test {
namespace {

inline constexpr RemovalToolDevice kRemovalPictureTablet{platform::UserInterfaceIdiom::Pad, 1024, 768, 1, "tablet"};
inline constexpr RemovalToolDevice kRemovalPicturePhone{platform::UserInterfaceIdiom::Phone, 320, 480, 1, "phone"};

// The photo's view draws in a GL texture and stays empty in the picture: what shows is the row,
// the bars and Go.
class RemovalToolPictures : public RemovalToolEngineTest, public testing::WithParamInterface<RemovalToolDevice> {
 protected:
  RemovalToolPictures() : RemovalToolEngineTest(GetParam()) {}

  // The navigation controller that shows the opened photo's screen fills the device's screen.
  void openPhotoOnTheWholeScreen() {
    host.navigation.view().setFrame({0, 0, GetParam().width, GetParam().height});
    openPhotoWithObject();
  }

  // The root menu's parent view as it is now, kept in the test output and compared with the
  // reference of that name.
  testing::AssertionResult parentViewMatches(const std::string& prefix) {
    const ui::ImagePtr picture = ui::imageWithView(*rootMenu.getParentView());
    if (!picture) return testing::AssertionFailure() << "no picture of the parent view";
    const std::string name = prefix + GetParam().name;
    picture->picture()->writePNG(uitest::testOutputFolder() + "/" + name + ".png");
    return uitest::matchesGoldenImage(*picture->picture(), name);
  }
};

TEST_P(RemovalToolPictures, ObjectsRowWithGo) {
  openPhotoOnTheWholeScreen();
  choose(RemovalToolMenu::KModeObjects);
  strokeOverObject();
  settle();
  ASSERT_NE(goButton(), nullptr);
  mainLoop.advanceByFrames(1);
  EXPECT_TRUE(parentViewMatches("removal_objects_go_"));
}

// Settings in Objects mode: the brush's size slider and its radius preview above the row, once
// they have faded in and before the preview's second is over.
TEST_P(RemovalToolPictures, ObjectsSettingsAboveTheRow) {
  openPhotoOnTheWholeScreen();
  choose(RemovalToolMenu::KModeObjects);
  ASSERT_NE(button(RemovalToolMenu::KTagSettings), nullptr);
  tap(*button(RemovalToolMenu::KTagSettings));
  mainLoop.advanceByFrames(SettingsContainerView::kAppearDuration);
  ASSERT_TRUE(rootMenu.isBrushSettingsPanelVisible());
  EXPECT_TRUE(parentViewMatches("removal_objects_settings_"));
}

INSTANTIATE_TEST_SUITE_P(Devices, RemovalToolPictures, testing::Values(kRemovalPictureTablet, kRemovalPicturePhone),
                         [](const testing::TestParamInfo<RemovalToolDevice>& info) { return info.param.name; });

}  // namespace
}  // namespace removal_tool_test
