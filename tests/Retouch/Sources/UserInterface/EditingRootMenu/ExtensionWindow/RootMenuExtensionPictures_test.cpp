// The plug-in's editing screen with a photo under the host's 44-point bar, on a phone and a
// tablet, before and after choosing Object Removal: the host program's window compared with
// references a person looked at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/TemporaryFolder.h"

namespace root_menu_extension_pictures_test {
namespace {

using testsupport::DrivenProcess;

struct RootMenuExtensionPicturesProfile {
  const char* name;
  const char* deviceProfile;
};

class RootMenuExtensionPictures : public testing::TestWithParam<RootMenuExtensionPicturesProfile> {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo)); }

  std::unique_ptr<DrivenProcess> startHost() {
    auto environment = testsupport::offscreenProgramEnvironment(folder.path());
    for (auto& [name, value] : environment)
      if (name == "MENDORA_DEVICE_PROFILE") value = GetParam().deviceProfile;
    // The references were drawn with the tests' own fonts.
    environment.emplace_back("FONTCONFIG_FILE", MENDORA_TEST_FONTS_CONF);
    auto child =
        std::make_unique<DrivenProcess>(ROOT_MENU_EXTENSION_WINDOW_HOST, std::vector<std::string>{}, environment);
    EXPECT_TRUE(child->started());
    return child;
  }

  testing::AssertionResult looksAsBefore(DrivenProcess& child, const std::string& moment) {
    const std::string name = std::string("rootmenu_extension_") + GetParam().name + "_" + moment;
    // The plug-in's bottom container slides and fades for longer than the application's: the
    // picture is taken once it has come to rest.
    if (!child.perform("wait-idle") || !child.perform("wait-still"))
      return testing::AssertionFailure() << child.transcript();
    const auto picture = testsupport::screenshot(child, testsupport::screenshotPath(folder.path(), name + ".png"));
    if (!picture) return testing::AssertionFailure() << "no screenshot:\n" << child.transcript();
    return uitest::matchesGoldenImage(*picture, name, 12);
  }

  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg");
};

TEST_P(RootMenuExtensionPictures, ShowTheBarsUnderTheHostBarAroundThePhotoAndTheChosenTool) {
  std::unique_ptr<DrivenProcess> child = startHost();
  ASSERT_TRUE(child->perform("open " + photo)) << child->transcript();
  ASSERT_TRUE(child->waitForMarker("loaded")) << child->transcript();
  EXPECT_TRUE(looksAsBefore(*child, "opened"));
  ASSERT_TRUE(child->perform("click-text Object Removal")) << child->transcript();
  EXPECT_TRUE(looksAsBefore(*child, "object_removal"));
  ASSERT_TRUE(child->send("quit"));
  EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
}

INSTANTIATE_TEST_SUITE_P(Profiles, RootMenuExtensionPictures,
                         testing::Values(RootMenuExtensionPicturesProfile{"phone", "phone 375x667@1"},
                                         RootMenuExtensionPicturesProfile{"tablet", "tablet 1024x768@1"}),
                         [](const testing::TestParamInfo<RootMenuExtensionPicturesProfile>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace root_menu_extension_pictures_test
