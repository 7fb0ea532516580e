// The real program in a window on an X display, resized while the start screen shows: the editing
// screen comes back with its photo fitted to the window's new size, after Home and Continue and
// after a later start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DrivenScreen.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/XvfbDisplay.h"

namespace window_size_end_to_end_test {
namespace {

using testsupport::DrivenProcess;
using testsupport::ObjectPhoto;

struct WindowSize {
  int width, height;
};

std::string named(WindowSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// Resized as a window manager does, once the start screen has laid itself out again.
bool resize(DrivenProcess& child, WindowSize size) {
  return child.perform("window-size " + std::to_string(size.width) + " " + std::to_string(size.height)) &&
         child.perform("wait-still");
}

class WindowSizeEndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::XvfbDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(display.start()) << "Xvfb did not start on a free display number";
    ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo));
  }

  std::unique_ptr<DrivenProcess> startMendora(const std::vector<std::string>& arguments) {
    auto child = std::make_unique<DrivenProcess>(
        MENDORA_PROGRAM, arguments, testsupport::xDisplayProgramEnvironment(folder.path(), display.display(), "tablet 1024x768@1"));
    EXPECT_TRUE(child->started());
    return child;
  }

  // Once the editing screen has slid in, its photo fitted to a window of the size.
  void expectFittedOnceShown(DrivenProcess& child, WindowSize size) {
    ASSERT_TRUE(child.perform("wait-still") && child.perform("wait-idle")) << child.transcript();
    // For a person to look at; taken first, as asking where the photo lies draws a frame of its own.
    ASSERT_TRUE(child.perform("wait-frames 5"));
    EXPECT_TRUE(testsupport::screenshot(child, testsupport::screenshotPath(folder.path(), "window_size_" + named(size) + ".png")));
    testsupport::expectFittedBetweenTheBars(child, size.width, size.height, ObjectPhoto::KWidth, ObjectPhoto::KHeight);
  }

  testsupport::XvfbDisplay display;
  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg");
};

TEST_F(WindowSizeEndToEnd, ThePhotoFitsASizeTheWindowTookWhileTheStartScreenShowed) {
  const std::string kHome = "click-tag 4000";
  {
    std::unique_ptr<DrivenProcess> child = startMendora({photo});
    ASSERT_TRUE(resize(*child, {1024, 768}));
    ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
    // Smaller, then larger than the window the photo was opened in.
    for (const WindowSize size : {WindowSize{800, 600}, WindowSize{1280, 900}}) {
      SCOPED_TRACE("Home, " + named(size) + ", Continue");
      ASSERT_TRUE(child->perform(kHome) && child->perform("wait-still") && resize(*child, size)) << child->transcript();
      ASSERT_TRUE(child->perform("click-text Continue")) << child->transcript();
      expectFittedOnceShown(*child, size);
    }
    ASSERT_TRUE(child->send("quit"));
    EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
  }
  SCOPED_TRACE("a later start, 800x600, Continue");
  std::unique_ptr<DrivenProcess> child = startMendora({});
  // Started without a photo, the program greets first.
  ASSERT_TRUE(child->perform("click-text get started") && child->perform("wait-still") && resize(*child, {800, 600}))
      << child->transcript();
  ASSERT_TRUE(child->perform("click-text Continue") && child->waitForMarker("loaded")) << child->transcript();
  expectFittedOnceShown(*child, {800, 600});
  ASSERT_TRUE(child->send("quit"));
  EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
}

}  // namespace
}  // namespace window_size_end_to_end_test
