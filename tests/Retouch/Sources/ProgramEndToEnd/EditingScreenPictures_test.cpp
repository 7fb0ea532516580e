// The editing screen with its bars as a person sees it, on a tablet in both orientations and on a
// phone, before and after choosing Object Removal: the real program's window compared with
// references a person looked at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/TemporaryFolder.h"

namespace editing_screen_pictures_test {
namespace {

using testsupport::DrivenProcess;

struct EditingScreenPicturesProfile {
  const char* name;
  const char* deviceProfile;
};

class EditingScreenPictures : public testing::TestWithParam<EditingScreenPicturesProfile> {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo)); }

  std::unique_ptr<DrivenProcess> startMendora() {
    auto environment = testsupport::offscreenProgramEnvironment(folder.path());
    for (auto& [name, value] : environment)
      if (name == "MENDORA_DEVICE_PROFILE") value = GetParam().deviceProfile;
    // The references were drawn with the tests' own fonts.
    environment.emplace_back("FONTCONFIG_FILE", MENDORA_TEST_FONTS_CONF);
    auto child = std::make_unique<DrivenProcess>(MENDORA_PROGRAM, std::vector<std::string>{photo}, environment);
    EXPECT_TRUE(child->started());
    return child;
  }

  testing::AssertionResult looksAsBefore(DrivenProcess& child, const std::string& moment) {
    const std::string name = std::string("editing_screen_") + GetParam().name + "_" + moment;
    // The jobs ended, then the strip that reported them faded away and the bars came to rest.
    if (!child.perform("wait-idle") || !child.perform("wait-still"))
      return testing::AssertionFailure() << child.transcript();
    const auto picture = testsupport::screenshot(child, testsupport::screenshotPath(folder.path(), name + ".png"));
    if (!picture) return testing::AssertionFailure() << "no screenshot:\n" << child.transcript();
    return uitest::matchesGoldenImage(*picture, name, 12);
  }

  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg");
};

TEST_P(EditingScreenPictures, ShowTheBarsAroundThePhotoAndTheChosenTool) {
  std::unique_ptr<DrivenProcess> child = startMendora();
  ASSERT_TRUE(child->waitForMarker("loaded")) << child->transcript();
  EXPECT_TRUE(looksAsBefore(*child, "opened"));
  ASSERT_TRUE(child->perform("click-text Object Removal")) << child->transcript();
  // The tool tip naming the chosen tool hides itself a second later; the picture is of the bars.
  ASSERT_TRUE(child->perform("wait-text-gone object removal")) << child->transcript();
  EXPECT_TRUE(looksAsBefore(*child, "object_removal"));
  ASSERT_TRUE(child->send("quit"));
  EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
}

INSTANTIATE_TEST_SUITE_P(Profiles, EditingScreenPictures,
                         testing::Values(EditingScreenPicturesProfile{"tablet_landscape", "tablet 1024x768@1"},
                                         EditingScreenPicturesProfile{"tablet_portrait", "tablet 768x1024@1"},
                                         EditingScreenPicturesProfile{"phone", "phone 375x667@1"}),
                         [](const testing::TestParamInfo<EditingScreenPicturesProfile>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace editing_screen_pictures_test
