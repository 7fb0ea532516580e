// The crop, liquify and red-eye work panels drawn as the screen shows them once slid in, on a phone
// and on a tablet, compared with references a person has looked at.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/View.h"
#include "platform/ui/ViewSnapshot.h"
#include "tests/Retouch/UIMenu/CropLiquifyRedEyeTestSupport.h"
#include "tests/Retouch/UIMenu/WorkPanelTestSupport.h"
#include "tests/platform/ui/ApplicationFixture.h"

namespace crop_liquify_red_eye_test {
namespace {

struct SmallToolPictureDevice {
  const char* name;
  platform::DeviceProfile profile;
  ui::Size parent;
  double mainMenuWidth;
};

class CropLiquifyRedEyePixels
    : public uitest::ApplicationTest,
      public ::testing::WithParamInterface<std::tuple<SmallToolMenuCase, SmallToolPictureDevice>> {};

TEST_P(CropLiquifyRedEyePixels, TheRowLooksAsReferenced) {
  const auto& [tool, device] = GetParam();
  SysInfoTestApi::ScopedProfile profile(device.profile);
  SmallToolRootMenu root(device.parent, device.mainMenuWidth);
  // A flat stand-in for the photo.
  root.parent().setBackgroundColor(ui::Color::rgb(110, 130, 145));
  std::unique_ptr<WorkPanelToolMenu> menu = tool.makeMenu();
  ui::View* panel = root.showWorkView(*menu);
  ASSERT_NE(panel, nullptr);
  // Where the root menu slides it in.
  const ui::Rect frame = panel->frame();
  panel->setFrame({0, device.parent.height - frame.size.height, frame.size.width, frame.size.height});

  const ui::ImagePtr image = ui::imageWithView(root.parent());
  ASSERT_TRUE(image);
  const std::string name = std::string(tool.goldenPrefix) + "_row_" + device.name;
  image->picture()->writePNG(outputPath(name + ".png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*image->picture(), name));
}

INSTANTIATE_TEST_SUITE_P(
    MenusAndDevices, CropLiquifyRedEyePixels,
    ::testing::Combine(::testing::ValuesIn(smallToolMenuCases()),
                       ::testing::Values(SmallToolPictureDevice{"phone", workpaneltest::phone(), {320, 330}, 320},
                                         SmallToolPictureDevice{"tablet", workpaneltest::tablet(), {1024, 200}, 700})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace crop_liquify_red_eye_test
