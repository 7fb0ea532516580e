// The real program in a window on an X display, grown while a removal runs: the removal is done and kept, shown at the new size, and the program ends on its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformImage.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/XvfbDisplay.h"

namespace removal_resize_end_to_end_test {
namespace {

using testsupport::AtObjectCentre;
using testsupport::DrivenProcess;

constexpr int KGrownWidth = 1500, KGrownHeight = 1150;

struct Marking {
  const char* name;
  // The tool's controls, then the marking; the lasso's removal starts with Go, the Quick Brush's on release.
  std::vector<std::string> choose;
  bool (*mark)(DrivenProcess&);
  bool needsGo;
};

const Marking KMarkings[] = {
    {"lasso", {"click-text Object Removal", "click-text Lasso"}, testsupport::lassoAroundObject, true},
};

// Whether the first line equal to `first` comes before the first equal to `second` in the
// transcript (a line indented by two spaces each).
bool printedBefore(const std::string& transcript, const std::string& first, const std::string& second) {
  const std::string lines = "\n" + transcript;
  const size_t a = lines.find("\n  " + first + "\n");
  const size_t b = lines.find("\n  " + second + "\n");
  return a != std::string::npos && b != std::string::npos && a < b;
}

class RemovalResizeEndToEnd : public testing::TestWithParam<Marking> {
 protected:
  void SetUp() override {
    if (!testsupport::XvfbDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(display.start()) << "Xvfb did not start on a free display number";
    ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo));
  }

  testsupport::XvfbDisplay display;
  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg");
};

TEST_P(RemovalResizeEndToEnd, TheWindowGrownWhileTheRemovalRunsShowsItsResultAtTheNewSize) {
  auto child = std::make_unique<DrivenProcess>(
      MENDORA_PROGRAM, std::vector<std::string>{photo},
      testsupport::xDisplayProgramEnvironment(folder.path(), display.display(), "tablet 1024x768@1"));
  ASSERT_TRUE(child->started());
  ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
  for (const std::string& command : GetParam().choose)
    ASSERT_TRUE(child->perform(command) && child->perform("wait-idle")) << child->transcript();
  ASSERT_TRUE(GetParam().mark(*child)) << child->transcript();
  if (GetParam().needsGo) {
    ASSERT_TRUE(child->perform("click-tag 13")) << child->transcript();
  }
  // The run has saved the screen at the old size once it started; the 12 MP object's removal runs
  // on while the window grows.
  ASSERT_TRUE(child->waitForMarker("removal started")) << child->transcript();
  ASSERT_TRUE(child->perform("window-size " + std::to_string(KGrownWidth) + " " + std::to_string(KGrownHeight)))
      << child->transcript();
  ASSERT_TRUE(child->waitForMarker("removal done")) << child->transcript();
  ASSERT_TRUE(printedBefore(child->transcript(), "done window-size", "removal done"))
      << "the window grew while the removal ran:\n" << child->transcript();
  ASSERT_TRUE(child->perform("wait-idle")) << child->transcript();

  const std::string path = testsupport::screenshotPath(folder.path(), std::string("removal_resize_") + GetParam().name + ".png");
  EXPECT_TRUE(testsupport::objectCentreShowsSoon(*child, AtObjectCentre::Removal, path));
  const auto picture = testsupport::screenshot(*child, path);
  ASSERT_TRUE(picture) << child->transcript();
  EXPECT_EQ(picture->pixelWidth(), KGrownWidth);
  EXPECT_EQ(picture->pixelHeight(), KGrownHeight);
  ASSERT_TRUE(child->send("quit"));
  EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
}

INSTANTIATE_TEST_SUITE_P(Marking, RemovalResizeEndToEnd, testing::ValuesIn(KMarkings),
                         [](const testing::TestParamInfo<Marking>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace removal_resize_end_to_end_test
