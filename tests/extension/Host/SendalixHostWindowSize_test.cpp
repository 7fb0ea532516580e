// sendalix-host in a window on an X display, resized as a window manager does: the photo fitted between the bars of every size, larger at a larger one, its marks and its removal kept.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "extension/Host/SendalixHostBar.h"
#include "platform/PlatformImage.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/ObjectPhoto.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/XvfbDisplay.h"

namespace sendalix_host_window_size_test {
namespace {

using testsupport::DrivenProcess;
using testsupport::ObjectPhoto;

struct HostWindowSize {
  int width, height;
};

std::string named(HostWindowSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// The host's bar sits over the plug-in's own top bar.
const testsupport::BarHeights KHostWindowBars{sendalix_host::HostBar::KHeight + testsupport::KTabletTopBarHeight,
                                              testsupport::KTabletBottomBarHeight};
// The removal tool's Go, and how long a click waits for its control.
const std::string KHostWindowGo = "click-tag 13";
constexpr std::chrono::seconds KHostWindowClickWait{30};

std::string windowSizeCommand(HostWindowSize size) {
  return "window-size " + std::to_string(size.width) + " " + std::to_string(size.height);
}

class SendalixHostWindowSize : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::XvfbDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(display.start()) << "Xvfb did not start on a free display number";
    ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo));
  }

  std::unique_ptr<DrivenProcess> startHost() {
    auto child = std::make_unique<DrivenProcess>(
        SENDALIX_HOST_PROGRAM, std::vector<std::string>{photo, output, adjustment},
        testsupport::xDisplayProgramEnvironment(folder.path(), display.display(), "tablet 1024x768@1"));
    EXPECT_TRUE(child->started());
    return child;
  }

  // Once the window has come to rest at the size: the photo fitted between the bars, its four
  // corners shown in a screenshot (named after the moment, for a person to look at). Answers the
  // photo's width in window points, or nothing when it could not be asked.
  std::optional<double> expectFitted(DrivenProcess& child, HostWindowSize size, const std::string& moment) {
    SCOPED_TRACE(moment + " at " + named(size));
    if (!(child.perform("wait-still") && child.perform("wait-idle"))) {
      ADD_FAILURE() << child.transcript();
      return std::nullopt;
    }
    const auto picture = testsupport::screenshot(
        child, testsupport::screenshotPath(folder.path(), "sendalix_host_" + moment + "_" + named(size) + ".png"));
    if (!picture) {
      ADD_FAILURE() << "no screenshot\n" << child.transcript();
      return std::nullopt;
    }
    EXPECT_EQ(picture->pixelWidth(), size.width);
    EXPECT_EQ(picture->pixelHeight(), size.height);
    testsupport::expectFittedBetweenTheBars(child, size.width, size.height, ObjectPhoto::KWidth, ObjectPhoto::KHeight,
                                            KHostWindowBars);
    testsupport::expectObjectPhotoCornersShown(child, *picture);
    const auto left = testsupport::imagePoint(child, 0, 0);
    const auto right = testsupport::imagePoint(child, ObjectPhoto::KWidth, 0);
    if (!left || !right) return std::nullopt;
    return right->x - left->x;
  }

  testsupport::XvfbDisplay display;
  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg");
  const std::string output = folder.file("edited.jpg");
  const std::string adjustment = folder.file("edited.plist");
};

TEST_F(SendalixHostWindowSize, ThePhotoFitsEverySizeWithItsMarksAndItsRemovalKept) {
  std::unique_ptr<DrivenProcess> child = startHost();
  ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
  // Marks over the object with the removal tool, chosen as a person chooses it.
  ASSERT_TRUE(child->perform("click-text Object Removal", KHostWindowClickWait) && child->perform("wait-still") &&
              testsupport::dragOverObject(*child) && testsupport::removalWaits(*child))
      << child->transcript();

  // Smaller than the window the photo was opened in, then larger.
  const HostWindowSize smaller{790, 592}, larger{1400, 900};
  ASSERT_TRUE(child->perform(windowSizeCommand(smaller))) << child->transcript();
  const std::optional<double> smallerWidth = expectFitted(*child, smaller, "marked");
  ASSERT_TRUE(child->perform(windowSizeCommand(larger))) << child->transcript();
  const std::optional<double> largerWidth = expectFitted(*child, larger, "marked");
  ASSERT_TRUE(smallerWidth && largerWidth);
  EXPECT_GT(*largerWidth, *smallerWidth * 1.4) << "larger at the larger size";
  EXPECT_TRUE(testsupport::removalWaits(*child)) << "the marks are kept";

  // Resized right after Go, while the removal runs, several times in a row without waiting.
  ASSERT_TRUE(child->perform(KHostWindowGo, KHostWindowClickWait) && child->perform(windowSizeCommand(smaller)) &&
              child->perform(windowSizeCommand({1100, 700})) && child->perform(windowSizeCommand(smaller)))
      << child->transcript();
  ASSERT_TRUE(child->waitForMarker("removal done")) << child->transcript();
  expectFitted(*child, smaller, "removing");
  EXPECT_TRUE(testsupport::objectCentreShowsSoon(
      *child, testsupport::AtObjectCentre::Removal,
      testsupport::screenshotPath(folder.path(), "sendalix_host_removed_" + named(smaller) + ".png")));

  // The whole of Xvfb's screen, as a maximized window has it.
  const HostWindowSize screen{1280, 1024};
  ASSERT_TRUE(child->perform(windowSizeCommand(screen))) << child->transcript();
  expectFitted(*child, screen, "removed");
  EXPECT_TRUE(testsupport::objectCentreShows(
      *child, testsupport::AtObjectCentre::Removal,
      testsupport::screenshotPath(folder.path(), "sendalix_host_removed_" + named(screen) + ".png")))
      << "the removal is kept";

  ASSERT_TRUE(child->perform("click-text Done", KHostWindowClickWait)) << child->transcript();
  ASSERT_TRUE(child->waitForMarker("edit finished")) << child->transcript();
  EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
}

}  // namespace
}  // namespace sendalix_host_window_size_test
