// The Objects row with Go as the editing screen shows it, on a tablet and on a phone, compared
// with references a person has looked at.
#include <gtest/gtest.h>

#include "tests/platform/ui/GoldenImage.h"
#include "RemovalToolTestFixture.h"
#include "platform/ui/ViewSnapshot.h"

namespace removal_tool_test {
namespace {

inline constexpr RemovalToolDevice kRemovalPictureTablet{platform::UserInterfaceIdiom::Pad, 1024, 768, 1, "tablet"};
inline constexpr RemovalToolDevice kRemovalPicturePhone{platform::UserInterfaceIdiom::Phone, 320, 480, 1, "phone"};

class RemovalToolPictures : public RemovalToolEngineTest, public testing::WithParamInterface<RemovalToolDevice> {
 protected:
  RemovalToolPictures() : RemovalToolEngineTest(GetParam()) {}
};

// The photo's view draws in a GL texture and stays empty in the picture: what shows is the row,
// the bars and Go.
TEST_P(RemovalToolPictures, ObjectsRowWithGo) {
  // The navigation controller that shows the opened photo's screen fills the device's screen.
  host.navigation.view().setFrame({0, 0, GetParam().width, GetParam().height});
  openPhotoWithObject();
  choose(RemovalToolMenu::KModeObjects);
  strokeOverObject();
  settle();
  ASSERT_NE(goButton(), nullptr);
  mainLoop.advanceByFrames(1);
  const ui::ImagePtr picture = ui::imageWithView(*rootMenu.getParentView());
  ASSERT_TRUE(picture);
  const std::string name = std::string("removal_objects_go_") + GetParam().name;
  picture->picture()->writePNG(uitest::testOutputFolder() + "/" + name + ".png");
  EXPECT_TRUE(uitest::matchesGoldenImage(*picture->picture(), name));
}

INSTANTIATE_TEST_SUITE_P(Devices, RemovalToolPictures, testing::Values(kRemovalPictureTablet, kRemovalPicturePhone),
                         [](const testing::TestParamInfo<RemovalToolDevice>& info) { return info.param.name; });

}  // namespace
}  // namespace removal_tool_test
