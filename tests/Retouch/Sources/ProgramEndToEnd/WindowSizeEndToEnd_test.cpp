// The real program in a window on an X display, resized while the start screen shows: the editing
// screen comes back with its photo fitted to the window's new size, after Home and Continue and
// after later starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DrivenScreen.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"
#include "tests/support/XvfbDisplay.h"

namespace window_size_end_to_end_test {
namespace {

using testsupport::DrivenProcess;
using testsupport::ObjectPhoto;

struct WindowSize {
  int width, height;
};

// A square photo leaves room on both sides of it in a landscape window, where a wrong fit shows.
constexpr int KSquareSide = 3000;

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
    ASSERT_TRUE(testsupport::writeSmoothJpeg(squarePhoto, KSquareSide, KSquareSide));
  }

  std::unique_ptr<DrivenProcess> startMendora(const std::vector<std::string>& arguments) {
    return startMendora(arguments, folder.path());
  }
  std::unique_ptr<DrivenProcess> startMendora(const std::vector<std::string>& arguments,
                                              const std::filesystem::path& userFolders) {
    auto child = std::make_unique<DrivenProcess>(
        MENDORA_PROGRAM, arguments, testsupport::xDisplayProgramEnvironment(userFolders, display.display(), "tablet 1024x768@1"));
    EXPECT_TRUE(child->started());
    return child;
  }

  // Once the editing screen has slid in, its photo (of the width and height) fitted to a window of
  // the size; the screenshot's name tells the moment.
  void expectFittedOnceShown(DrivenProcess& child, WindowSize size, int photoWidth, int photoHeight,
                             const std::string& moment) {
    ASSERT_TRUE(child.perform("wait-idle") && child.perform("wait-still")) << child.transcript();
    // For a person to look at; taken first, as asking where the photo lies draws a frame of its own.
    EXPECT_TRUE(testsupport::screenshot(
        child, testsupport::screenshotPath(folder.path(), "window_size_" + moment + "_" + named(size) + ".png")));
    testsupport::expectFittedBetweenTheBars(child, size.width, size.height, photoWidth, photoHeight);
  }

  testsupport::XvfbDisplay display;
  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg");
  const std::string squarePhoto = folder.file("square.jpg");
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
      expectFittedOnceShown(*child, size, ObjectPhoto::KWidth, ObjectPhoto::KHeight, "home");
    }
    ASSERT_TRUE(child->send("quit"));
    EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
  }
  // The later starts go on with a square photo's session, each in fresh folders holding it.
  const std::filesystem::path withSquareSession = folder.path() / "square_session";
  {
    std::unique_ptr<DrivenProcess> child = startMendora({squarePhoto}, withSquareSession);
    ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle")) << child->transcript();
    ASSERT_TRUE(child->send("quit"));
    EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
  }
  // Each later start opens a 1024x768 window: for a larger size its editing view grows while the
  // restore holds it, or before, or after; the order differs from start to start.
  const WindowSize laterSizes[] = {{800, 600}, {1280, 900}, {1280, 900}, {1280, 900}, {1280, 900}};
  for (size_t start = 0; start < std::size(laterSizes); ++start) {
    const WindowSize size = laterSizes[start];
    const std::string moment = "later_start_" + std::to_string(start + 1);
    SCOPED_TRACE(moment + ", " + named(size) + ", Continue");
    const std::filesystem::path userFolders = folder.path() / moment;
    std::filesystem::create_directories(userFolders);
    for (const char* kept : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
      std::filesystem::copy(withSquareSession / kept, userFolders / kept, std::filesystem::copy_options::recursive);
    std::unique_ptr<DrivenProcess> child = startMendora({}, userFolders);
    // Started without a photo, the program greets first.
    ASSERT_TRUE(child->perform("click-text get started") && child->perform("wait-still") && resize(*child, size))
        << child->transcript();
    ASSERT_TRUE(child->perform("click-text Continue") && child->waitForMarker("loaded")) << child->transcript();
    expectFittedOnceShown(*child, size, KSquareSide, KSquareSide, moment);
    ASSERT_TRUE(child->send("quit"));
    EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
  }
}

}  // namespace
}  // namespace window_size_end_to_end_test
