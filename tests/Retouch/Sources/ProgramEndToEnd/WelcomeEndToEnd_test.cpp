// The first start of the program in fresh user folders: the welcome pager after the start
// screen's opening, its first video playing, Get Started closing it for good.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>

#include "platform/UserDefaults.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/TemporaryFolder.h"

namespace welcome_end_to_end_test {
namespace {

using testsupport::DrivenProcess;

bool welcomePicturesDiffer(const platform::PlatformImage& a, const platform::PlatformImage& b) {
  if (a.width() != b.width() || a.height() != b.height()) return true;
  for (int y = 0; y < a.height(); y += 2)
    for (int x = 0; x < a.width(); x += 2)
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

  // Pictures of the window taken until one differs from the first (a video shows its next
  // frames), within a limit that grows with the machine's load; false when none did.
  bool aLaterPictureDiffers(DrivenProcess& child, const platform::PlatformImage& first) {
    testsupport::LoadScaledDeadline deadline(std::chrono::seconds(20));
    while (!deadline.passed()) {
      const auto later = screenshot(child, "playing_2.png");
      if (!later) return false;
      if (welcomePicturesDiffer(first, *later)) return true;
    }
    return false;
  }

  testsupport::TemporaryFolder folder;
};

TEST_F(WelcomeEndToEnd, TheFirstStartShowsThePlayingWelcomeOnceAndGetStartedClosesIt) {
  {
    std::unique_ptr<DrivenProcess> child = startMendora();
    ASSERT_TRUE(child->perform("wait-text get started")) << "the pager after the opening:\n" << child->transcript();
    ASSERT_TRUE(child->perform("wait-text quick repair")) << child->transcript();
    const auto first = screenshot(*child, "playing_1.png");
    ASSERT_TRUE(first) << child->transcript();
    EXPECT_TRUE(aLaterPictureDiffers(*child, *first)) << "the first video moves";
    EXPECT_EQ(storedWelcomeFlag(), "NO");

    ASSERT_TRUE(child->perform("click-text get started")) << child->transcript();
    ASSERT_TRUE(child->perform("wait-text-gone get started")) << "the pager closes:\n" << child->transcript();
    ASSERT_TRUE(child->perform("wait-text Tutorials")) << "the start screen again:\n" << child->transcript();
    ASSERT_TRUE(child->send("quit"));
    EXPECT_EQ(child->waitForExit(), 0) << child->transcript();
  }
  std::unique_ptr<DrivenProcess> child = startMendora();
  ASSERT_TRUE(child->perform("wait-text Tutorials") && child->perform("wait-frames 60")) << child->transcript();
  EXPECT_FALSE(child->perform("wait-text get started", std::chrono::seconds(3))) << "no welcome on the second start";
}

// The start screen's opening ends under the editing screen of a photo opened at launch: the
// welcome does not cover the photo, and as it was not seen the next start shows it.
TEST_F(WelcomeEndToEnd, APhotoOpenedAtTheFirstStartLeavesTheWelcomeForTheNextStart) {
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeObjectPhotoJpeg(photo));
  {
    std::unique_ptr<DrivenProcess> child = startMendora({photo});
    ASSERT_TRUE(child->waitForMarker("loaded") && child->perform("wait-idle") && child->perform("wait-frames 90"))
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
