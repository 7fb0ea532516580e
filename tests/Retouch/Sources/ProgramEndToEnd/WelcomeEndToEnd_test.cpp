// The first start of the program in fresh user folders: the welcome pager after the start
// screen's opening, its first video playing, Get Started closing it for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>

#include "platform/UserDefaults.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/XvfbDisplay.h"

namespace welcome_end_to_end_test {
namespace {

using testsupport::DrivenProcess;

// The pager's first page (its video over its text), tagged so in the window.
constexpr int KWelcomeFirstPageTag = 100;

// Whether two pictures of the window differ inside the area (window points at scale 1).
bool welcomePicturesDifferIn(const platform::PlatformImage& a, const platform::PlatformImage& b,
                             const testsupport::ViewFrame& area) {
  if (a.width() != b.width() || a.height() != b.height()) return true;
  const int left = std::max(0, static_cast<int>(area.x)), top = std::max(0, static_cast<int>(area.y));
  const int right = std::min(a.width(), static_cast<int>(area.x + area.width));
  const int bottom = std::min(a.height(), static_cast<int>(area.y + area.height));
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return true;
  return false;
}

class WelcomeEndToEnd : public testing::Test {
 protected:
  std::unique_ptr<DrivenProcess> startMendora(const std::vector<std::string>& arguments = {}) {
    auto child = std::make_unique<DrivenProcess>(MENDORA_PROGRAM, arguments,
                                                 testsupport::offscreenProgramEnvironment(folder.path()));
    EXPECT_TRUE(child->started());
    return child;
  }
  std::shared_ptr<platform::PlatformImage> screenshot(DrivenProcess& child, const std::string& name) {
    return testsupport::screenshot(child, testsupport::screenshotPath(folder.path(), "welcome_" + name));
  }
  std::string storedWelcomeFlag() const {
    return platform::UserDefaults((folder.path() / "XDG_CONFIG_HOME" / "mendora" / "defaults").string())
        .stringForKey("firstTimeOpened_4_0");
  }

  // Once no layer animates any more (the pager has slid in; the playing video keeps the screen
  // from standing still), pictures of the window taken until one differs from the first inside
  // the first page, where only its video can change; within a limit that grows with the machine's
  // load. False when none did: the page shows only the video's still.
  testing::AssertionResult theFirstVideoMoves(DrivenProcess& child) {
    if (!child.perform("wait-animations")) return testing::AssertionFailure() << "the pager never stopped sliding";
    const std::optional<testsupport::ViewFrame> page = testsupport::viewFrame(child, KWelcomeFirstPageTag);
    if (!page) return testing::AssertionFailure() << "no first page shown";
    const auto first = screenshot(child, "playing_1.png");
    if (!first) return testing::AssertionFailure() << "no picture of the window";
    testsupport::LoadScaledDeadline deadline(std::chrono::seconds(20));
    while (!deadline.passed()) {
      const auto later = screenshot(child, "playing_2.png");
      if (!later) return testing::AssertionFailure() << "no picture of the window";
      if (welcomePicturesDifferIn(*first, *later, *page)) return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the first page stayed as it was for " << deadline.waitedSeconds() << " s";
  }

  testsupport::TemporaryFolder folder;
};

TEST_F(WelcomeEndToEnd, TheFirstStartShowsThePlayingWelcomeOnceAndGetStartedClosesIt) {
  {
    std::unique_ptr<DrivenProcess> child = startMendora();
    ASSERT_TRUE(child->perform("wait-text get started")) << "the pager after the opening:\n" << child->transcript();
    ASSERT_TRUE(child->perform("wait-text quick repair")) << child->transcript();
    EXPECT_TRUE(theFirstVideoMoves(*child)) << child->transcript();
    EXPECT_EQ(storedWelcomeFlag(), "NO");

    ASSERT_TRUE(child->perform("click-text get started")) << child->transcript();
    ASSERT_TRUE(child->perform("wait-text-gone get started")) << "the pager closes:\n" << child->transcript();
    ASSERT_TRUE(child->perform("wait-text Tutorials")) << "the start screen again:\n" << child->transcript();
    ASSERT_TRUE(child->send("quit"));
    EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
  }
  std::unique_ptr<DrivenProcess> child = startMendora();
  ASSERT_TRUE(child->perform("wait-text Tutorials") && child->perform("wait-still")) << child->transcript();
  EXPECT_FALSE(child->perform("wait-text get started", std::chrono::seconds(3))) << "no welcome on the second start";
}

// Get Started, then the wait for a still screen: the welcome has gone for good, so a click at once
// lands on the start screen beneath. The welcome's leaving and the start screen's opening chain
// steps with pauses between them; a wait that ended in such a pause let the click on Info reach
// the start screen while it still held the welcome, which drops it. Several first starts, each
// in fresh folders, as the pauses fall differently each time.
// On an X display, whose frames come at the pace a person's desktop gives them.
TEST_F(WelcomeEndToEnd, AClickAfterGetStartedAndAStillScreenOpensSettingsAndHelpOnEveryFirstStart) {
  if (!testsupport::XvfbDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed (apt-get install --no-install-recommends xvfb)";
  testsupport::XvfbDisplay display;
  ASSERT_TRUE(display.start()) << "Xvfb did not start on a free display number";
  constexpr int KFirstStarts = 8;
  for (int start = 1; start <= KFirstStarts; ++start) {
    SCOPED_TRACE("first start " + std::to_string(start));
    testsupport::TemporaryFolder fresh;
    DrivenProcess child(MENDORA_PROGRAM, {},
                        testsupport::xDisplayProgramEnvironment(fresh.path(), display.display(), "tablet 1024x768@1"));
    ASSERT_TRUE(child.started());
    // Sent together, as a script's lines come: the click on Info follows the wait at once.
    for (const char* line : {"click-text get started", "wait-still", "click-text info", "wait-still"})
      ASSERT_TRUE(child.send(line));
    ASSERT_TRUE(child.waitForMarker("done click-text") && child.waitForMarker("done wait-still") &&
                child.waitForMarker("done click-text") && child.waitForMarker("done wait-still"))
        << child.transcript();
    // All the click started has finished: the table is there now or never.
    EXPECT_TRUE(child.perform("wait-text Support and Feedback", std::chrono::seconds(5)))
        << "the click on Info was lost:\n" << child.transcript();
    child.kill(SIGTERM);
    EXPECT_EQ(child.waitForExit(), 0) << child.transcript();
  }
}

// The start screen's opening ends under the editing screen of a photo opened at launch: the
// welcome does not cover the photo, and as it was not seen the next start shows it.
TEST_F(WelcomeEndToEnd, APhotoOpenedAtTheFirstStartLeavesTheWelcomeForTheNextStart) {
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo));
  {
    std::unique_ptr<DrivenProcess> child = startMendora({photo});
    ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle") && child->perform("wait-still"))
        << child->transcript();
    EXPECT_FALSE(child->perform("wait-text get started", std::chrono::seconds(3))) << "no welcome over the photo";
    // The window closed; the driver still waits for the welcome and takes no other command.
    child->kill(SIGTERM);
    EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
  }
  EXPECT_NE(storedWelcomeFlag(), "NO") << "the welcome was not shown";
  std::unique_ptr<DrivenProcess> child = startMendora();
  EXPECT_TRUE(child->perform("wait-text get started")) << "the welcome at the next start:\n" << child->transcript();
}

}  // namespace
}  // namespace welcome_end_to_end_test
